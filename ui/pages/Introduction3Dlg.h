// Page 6: waiting for the power light. The body is a link with a help icon that opens the
// power-light advice (pop-up kind 2); any pop-up shown here that ends with OK (the reset path)
// restarts the wizard at the home page.
#pragma once

#include "ui/pages/InstructionPage.h"

class CLinkStatic2;

class CIntroduction3Dlg : public CInstructionPage {
    Q_OBJECT
public:
    explicit CIntroduction3Dlg(CInterDialog* host);

    CLinkStatic2* HelpLink() const { return link_; }

protected:
    bool OnWizMessage(int message, qintptr wParam, qintptr lParam) override;

private:
    CLinkStatic2* link_;
};

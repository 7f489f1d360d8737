// Pop-up kind 2: what to do when the power light stays off. Three tips with pictures and a link
// to the reset instructions. The close cross ends it with Cancel; the link opens CResetPage over
// it, and when that ends with OK (RESET), this pop-up ends with OK too.
#pragma once

#include "ui/pages/PopupPage.h"

class CLinkStatic;

class CLEDRedPage : public CPopupPage {
    Q_OBJECT
public:
    CLEDRedPage(QWidget* overlay, const PopupParams& params);

    static constexpr QRect kPanel{131, 140, 598, 360};

    CLinkStatic* ResetLink() const { return link_; }

protected:
    bool OnWizMessage(int message, qintptr wParam, qintptr lParam) override;

private:
    CLinkStatic* link_;
};

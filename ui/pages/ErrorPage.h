// Pop-up kind 14: an error message. Shows the text handed over, or, when none was, the language
// text of "Check Network Failed!". When a detail comes with it (a status line, a server code, the
// devices concerned) a "Details" link opens it below the message and closes it again; the panel
// grows for it. The close cross and the "Close" button both end it; the overlay always reports
// Cancel.
#pragma once

#include "ui/pages/PopupPage.h"

class CAmbelButton;
class CAmbelStatic2;
class CHyperLink;

class CErrorPage : public CPopupPage {
    Q_OBJECT
public:
    CErrorPage(QWidget* overlay, const PopupParams& params);

    static constexpr QRect kPanel{210, 200, 440, 240};

    QString Message() const;
    QString Details() const; // empty when the pop-up has none
    bool DetailsShown() const;
    void ShowDetails(bool on);

protected:
    bool OnWizMessage(int message, qintptr wParam, qintptr lParam) override;

private:
    void LayOut();

    CAmbelStatic2* text_;
    CHyperLink* toggle_ = nullptr;
    CAmbelStatic2* details_ = nullptr;
    CAmbelButton* close_ = nullptr;
    QString detailText_;
};

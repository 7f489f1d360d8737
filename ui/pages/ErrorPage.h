// Pop-up kind 14: an error message. Shows the text handed over, or, when none was, the language
// text of "Check Network Failed!". The close cross and the "Close" button both end it; the
// overlay always reports Cancel.
#pragma once

#include "ui/pages/PopupPage.h"

class CAmbelStatic2;

class CErrorPage : public CPopupPage {
    Q_OBJECT
public:
    CErrorPage(QWidget* overlay, const PopupParams& params);

    static constexpr QRect kPanel{210, 200, 440, 240};

    QString Message() const;

private:
    CAmbelStatic2* text_;
};

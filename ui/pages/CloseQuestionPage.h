// The question a close of the wizard asks while the recorder works (a format, a camera change,
// a cloud registration): text1 says what the recorder is doing. "KEEP WAITING" (Cancel, the
// focus) leaves everything as it is; "CLOSE ANYWAY" (OK) ends the wizard, and the recorder
// finishes by itself.
#pragma once

#include "ui/pages/PopupPage.h"

class CAmbelButton;

class CCloseQuestionPage : public CPopupPage {
    Q_OBJECT
public:
    CCloseQuestionPage(QWidget* overlay, const PopupParams& params);

    static constexpr QRect kPanel{150, 170, 560, 290};

    CAmbelButton* KeepButton() const { return keep_; }
    CAmbelButton* CloseButton() const { return close_; }

private:
    CAmbelButton* keep_;
    CAmbelButton* close_;
};

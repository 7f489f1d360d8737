// Pop-up kind 3: how to reset the recorder. "RESET" (id 1) ends it with OK, the close cross
// (id 2) with Cancel. Opened on its own it stands where the power-light advice stands; opened
// from that advice it lies exactly over it.
#pragma once

#include "ui/pages/PopupPage.h"

class CAmbelButton;

class CResetPage : public CPopupPage {
    Q_OBJECT
public:
    CResetPage(QWidget* overlay, const PopupParams& params, QPoint topLeft = {131, 140});

    static constexpr QSize kSize{647, 400};

    CAmbelButton* ResetButton() const { return reset_; }

private:
    CAmbelButton* reset_;
};

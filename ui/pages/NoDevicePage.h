// Pop-up kind 13: no recorder was found; check the cabling. The OK button (id 1, a check mark
// without text) ends it with OK, the close cross (id 2) with Cancel.
#pragma once

#include "ui/pages/PopupPage.h"

class CAmbelButton;

class CNoDevicePage : public CPopupPage {
    Q_OBJECT
public:
    CNoDevicePage(QWidget* overlay, const PopupParams& params);

    static constexpr QRect kPanel{130, 100, 600, 440};

    CAmbelButton* OkButton() const { return ok_; }

private:
    CAmbelButton* ok_;
};

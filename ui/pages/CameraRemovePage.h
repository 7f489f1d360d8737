// Pop-up kind 21: asks before cameras are removed from the recorder, naming each one (text1,
// "model (address)" per line). "Remove" ends it with OK, "Keep" and the close cross with Cancel;
// Keep has the focus, so Enter removes nothing.
#pragma once

#include "ui/pages/PopupPage.h"

class CAmbelButton;
class CAmbelStatic2;

class CCameraRemovePage : public CPopupPage {
    Q_OBJECT
public:
    CCameraRemovePage(QWidget* overlay, const PopupParams& params);

    static constexpr QRect kPanel{180, 150, 500, 320};

    CAmbelButton* RemoveButton() const { return remove_; }
    CAmbelButton* KeepButton() const { return keep_; }
    QString Names() const;

private:
    CAmbelButton* remove_;
    CAmbelButton* keep_;
    CAmbelStatic2* names_;
};

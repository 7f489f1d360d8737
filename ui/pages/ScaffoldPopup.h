// Stand-in for a pop-up page whose own class is not built yet: names its kind, OK and Cancel.
#pragma once

#include "ui/pages/PopupPage.h"

class CScaffoldPopup : public CPopupPage {
    Q_OBJECT
public:
    CScaffoldPopup(QWidget* overlay, int kind, const PopupParams& params);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int kind_;
    QRect panel_;
};

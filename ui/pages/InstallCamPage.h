// Pop-up kind 6: how to connect a network camera. The close cross ends it (the overlay always
// reports OK). In Portuguese the picture sits 19 pixels higher to make room for the longer text.
#pragma once

#include "ui/pages/PopupPage.h"

class CImageBox;

class CInstallCamPage : public CPopupPage {
    Q_OBJECT
public:
    CInstallCamPage(QWidget* overlay, const PopupParams& params);

    static constexpr QRect kPanel{160, 120, 540, 380};
    static constexpr int kPictureTop = 132;
    static constexpr int kPortugueseShift = 19;

    CImageBox* Picture() const { return picture_; }

private:
    CImageBox* picture_;
};

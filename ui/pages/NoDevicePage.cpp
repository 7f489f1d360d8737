/*
 * Builds the pop-up shown when no recorder was found: a title, the cabling text, a picture centred
 * in the panel, a check-mark OK button placed from the picture's frame, and a close cross.
 */
#include "ui/pages/NoDevicePage.h"

#include "core/wizard/Messages.h"
#include "ui/app/UiText.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/ImageBox.h"
#include "ui/controls/ResourceIds.h"

CNoDevicePage::CNoDevicePage(QWidget* overlay, const PopupParams& params)
    : CPopupPage(overlay, params) {
    SetPanel(kPanel);
    AddTitle(QRect(30, 16, 520, 36), UiText("nvrsearch_06", "Can not find your NVR"));
    AddText(QRect(30, 54, 540, 42),
            UiText("nvrsearch_07", "Please make sure the Ethernet cable is connected to your @@ "
                                   "and router's LAN port."),
            13);
    auto* picture = new CImageBox(this, IDB_NO_DEVICE);
    // Centred horizontally: (600 − 575) / 2 = 12, so the picture covers x 12–586 and y 100–369.
    picture->setGeometry((kPanel.width() - 575) / 2, 100, 575, 270);
    // The picture shows the cabling the text above asks for.
    picture->SetDescription(UiText("nvrsearch_07", "Please make sure the Ethernet cable is "
                                                   "connected to your @@ and router's LAN port."));

    // Below the picture, lined up with its right edge: inside it, the button crowded the frame.
    ok_ = new CAmbelButton(this, IDOK);
    // QRect's right() and bottom() are inclusive, hence the +1. This gives x = 586 + 1 − 118 = 469
    // and y = 369 + 14 = 383.
    ok_->setGeometry(picture->geometry().right() + 1 - 118, picture->geometry().bottom() + 14, 118,
                     43);
    ok_->SetImages(IDB_BTN_OK_NORMAL, IDB_BTN_OK_HOVER, IDB_BTN_OK_PRESSED, IDB_BTN_OK_DISABLED);
    ok_->setAccessibleName(UiText("OK", "OK"));
    connect(ok_, &CAmbelButton::clicked, this, [this] { EndDialog(IDOK); });

    // The cross sits 29 in from the panel's right edge, at x 571.
    AddCloseCross(QPoint(kPanel.width() - 29, 15), IDCANCEL);
    SetInitialFocus(ok_);
}

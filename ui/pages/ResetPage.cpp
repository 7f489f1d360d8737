/*
 * Builds the reset-instructions pop-up inside the given overlay. It holds a fixed-size panel at
 * topLeft with a title, the instruction text and a picture that carries the same text as its
 * description. Below them are a centred note, a RESET button that ends the pop-up with OK and a
 * close cross that ends it with Cancel. Focus starts on RESET.
 */
#include "ui/pages/ResetPage.h"

#include "core/wizard/Messages.h"
#include "ui/app/UiText.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelStatic2.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/ImageBox.h"
#include "ui/controls/ResourceIds.h"

CResetPage::CResetPage(QWidget* overlay, const PopupParams& params, QPoint topLeft)
    : CPopupPage(overlay, params) {
    SetPanel(QRect(topLeft, kSize));
    AddTitle(QRect(30, 18, kSize.width() - 90, 40), UiText("intro_11", "Reset your NVR"));
    AddText(QRect(30, 62, kSize.width() - 60, 40),
            UiText("intro_12", "Use a paperclip to press and hold the reset button for 10 "
                               "seconds."));
    auto* picture = new CImageBox(this, IDB_RESET_PIN);
    picture->setGeometry(141, 108, 365, 152);
    picture->SetDescription(UiText("intro_12", "Use a paperclip to press and hold the reset "
                                               "button for 10 seconds."));
    AddText(QRect(30, 272, kSize.width() - 60, 40),
            UiText("intro_12_01", "After resetting your NVR, tap RESET to continue."))
        ->SetAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Centred across the panel: (647 − 160) / 2 = 243.
    reset_ = AddEndButton(QRect((kSize.width() - 160) / 2, 326, 160, 43), UiText("RESET", "RESET"),
                          IDOK, true);
    reset_->SetFarEast(ControlStyle::FarEastNow());
    // The cross sits 29 px in from the panel's right edge, at x 618.
    AddCloseCross(QPoint(kSize.width() - 29, 15), IDCANCEL);
    SetInitialFocus(reset_);
}

/*
 * Builds the red-light advice pop-up: three columns of picture and tip, and a link to the reset
 * instructions. OnWizMessage opens CResetPage when the link asks for POPUP_RESET, and turns its OK
 * into this pop-up's OK.
 */
#include "ui/pages/LEDRedPage.h"

#include "core/wizard/Messages.h"
#include "core/wizard/PopupKinds.h"
#include "ui/app/UiText.h"
#include "ui/controls/AmbelStatic2.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/ImageBox.h"
#include "ui/controls/LinkStatic.h"
#include "ui/controls/ResourceIds.h"
#include "ui/pages/ResetPage.h"

CLEDRedPage::CLEDRedPage(QWidget* overlay, const PopupParams& params)
    : CPopupPage(overlay, params) {
    SetPanel(kPanel);
    AddTitle(QRect(30, 18, 520, 48),
             UiText("intro_05", "What should I do if the LED light stays red?"));

    const int pictures[3] = {IDB_TIP_CABLE, IDB_TIP_POWER, IDB_TIP_RESET};
    const QString tips[3] = {
        UiText("intro_07", "Make sure the Ethernet cable connecting your @@ to your router is "
                           "properly connected."),
        UiText("intro_08", "Restart your @@ by unplugging the power cable from the device and "
                           "plugging it back in again."),
        UiText("intro_09", "If the LED is off, reset the @@ to factory default settings."),
    };
    // Three columns of 150-pixel pictures, evenly spaced, each with its tip below.
    const int gap = (kPanel.width() - 3 * 150) / 4;
    // With a 598-pixel panel the gap is (598 - 450) / 4 = 37, so the pictures start at x 37, 224
    // and 411.
    for (int i = 0; i < 3; ++i) {
        const int x = gap + i * (150 + gap);
        auto* picture = new CImageBox(this, pictures[i]);
        picture->setGeometry(x, 80, 150, 100);
        picture->SetDescription(tips[i]); // each picture shows its tip
        // Each tip is 20 pixels wider than its picture and starts 10 pixels to its left, so it
        // stays centred under it.
        AddText(QRect(x - 10, 192, 170, 104), tips[i], 13)
            ->SetAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }

    link_ = new CLinkStatic(this, POPUP_RESET, UiText("intro_10", " How to reset your @@."),
                            IDB_ICON_LINK);
    link_->setGeometry(30, 310, kPanel.width() - 60, 24);
    link_->SetFontSize(14);
    link_->SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    link_->SetFarEast(ControlStyle::FarEastNow());

    // The cross sits 29 pixels in from the panel's right edge.
    AddCloseCross(QPoint(569, 15), IDCANCEL);
    SetInitialFocus(link_);
}

bool CLEDRedPage::OnWizMessage(int message, qintptr wParam, qintptr) {
    // Any other message is not handled here and reports false.
    if (message != WM_WIZ_POPUP || wParam != POPUP_RESET)
        return false;
    // The reset instructions open right over this pop-up, inside the same overlay.
    CResetPage reset(parentWidget(), Params(), pos());
    if (reset.Exec() == IDOK)
        EndDialog(IDOK);
    else
        setFocus();
    return true;
}

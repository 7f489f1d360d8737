/*
 * Builds the pop-up that shows how to connect a network camera: a title, one line of instruction,
 * a picture described by that same instruction, and a close cross that gets the first focus.
 */
#include "ui/pages/InstallCamPage.h"

#include "core/lang/LanguageTables.h"
#include "core/wizard/Messages.h"
#include "ui/app/UiText.h"
#include "ui/controls/IconButton.h"
#include "ui/controls/ImageBox.h"
#include "ui/controls/ResourceIds.h"

namespace {
constexpr int kPortuguese = 1;
}

CInstallCamPage::CInstallCamPage(QWidget* overlay, const PopupParams& params)
    : CPopupPage(overlay, params) {
    SetPanel(kPanel);
    AddTitle(QRect(30, 18, 460, 44), UiText("camsearch_07", "How to install your network camera?"));
    AddText(QRect(30, 66, 480, 46),
            UiText("camsearch_04", "Please connect the Ethernet cable from your network camera "
                                   "to your router."));
    picture_ = new CImageBox(this, IDB_INSTALL_CAMERA);
    // In the language numbered kPortuguese the picture moves up by kPortugueseShift, so its top is
    // 132 - 19 = 113; in every other language it stays at 132.
    const int top = kPictureTop - (CurrentLanguage() == kPortuguese ? kPortugueseShift : 0);
    picture_->setGeometry(79, top, 400, 222);
    picture_->SetDescription(UiText("camsearch_04", "Please connect the Ethernet cable from your "
                                                    "network camera to your router."));
    SetInitialFocus(AddCloseCross(QPoint(kPanel.width() - 29, 15), IDCANCEL));
}

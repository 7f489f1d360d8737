#include "ui/pages/CameraRemovePage.h"

#include "core/wizard/Messages.h"
#include "ui/app/UiText.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelStatic2.h"
#include "ui/controls/ControlStyle.h"

CCameraRemovePage::CCameraRemovePage(QWidget* overlay, const PopupParams& params)
    : CPopupPage(overlay, params) {
    SetPanel(kPanel);
    AddTitle(QRect(30, 18, 420, 32), UiText("cam_01", "Remove cameras from the NVR?"));
    AddText(QRect(30, 56, 440, 44),
            UiText("cam_02", "These cameras will be removed from the NVR, which then no longer "
                             "records them:"),
            13);
    names_ = AddText(QRect(30, 104, 440, 120), params.text1, 14);
    names_->SetTextColour(ControlStyle::kBodyText);

    const int top = kPanel.height() - 70;
    remove_ = AddEndButton(QRect(60, top, 170, 43), UiText("cam_03", "Remove"), IDOK, false);
    keep_ = AddEndButton(QRect(270, top, 170, 43), UiText("cam_04", "Keep"), IDCANCEL, true);
    AddCloseCross(QPoint(kPanel.width() - 29, 15), IDCANCEL);
    SetInitialFocus(keep_);
}

QString CCameraRemovePage::Names() const {
    return names_->Text();
}

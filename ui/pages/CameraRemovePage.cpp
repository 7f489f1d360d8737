/*
 * Shows a confirmation pop-up listing, one per line, the cameras that are about to leave the
 * recorder. The constructor sizes the panel to fit the list of names before it places the title,
 * the text, the names and the buttons. Remove ends the pop-up with IDOK, while Keep and the close
 * cross end it with IDCANCEL. Names() reads back the text that the names label was given.
 */
#include "ui/pages/CameraRemovePage.h"

#include "core/wizard/Messages.h"
#include "ui/app/UiText.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelStatic2.h"
#include "ui/controls/ControlStyle.h"

#include <algorithm>

namespace {
constexpr int kNameLine = 20; // one camera per line
} // namespace

CCameraRemovePage::CCameraRemovePage(QWidget* overlay, const PopupParams& params)
    : CPopupPage(overlay, params) {
    // Every name must show, up to the 16 cameras a recorder holds: the panel grows with them.
    const int lines = static_cast<int>(params.text1.count(QLatin1Char('\n'))) + 1;
    const int namesHeight = std::max(120, lines * kNameLine + 8);
    QRect panel = kPanel;
    panel.setHeight(std::min(kPanel.height() + namesHeight - 120, 620));
    // Centres the panel in a 640-high area. A 528-high panel gets a top of (640-528)/2 = 56.
    panel.moveTop((640 - panel.height()) / 2);
    SetPanel(panel);
    AddTitle(QRect(30, 18, 420, 32), UiText("cam_01", "Remove cameras from the NVR?"));
    AddText(QRect(30, 56, 440, 44),
            UiText("cam_02", "These cameras will be removed from the NVR, which then no longer "
                             "records them:"),
            13);
    // The names label takes whatever space the title, the text and the buttons leave, which is the
    // panel height minus 200. The 528 panel gives 328.
    names_ = AddText(QRect(30, 104, 440, panel.height() - 200), params.text1, 14);
    names_->SetTextColour(ControlStyle::kBodyText);

    // The buttons sit 70 above the panel's bottom, so they move down as the list grows.
    const int top = panel.height() - 70;
    remove_ = AddEndButton(QRect(60, top, 170, 43), UiText("cam_03", "Remove"), IDOK, false);
    keep_ = AddEndButton(QRect(270, top, 170, 43), UiText("cam_04", "Keep"), IDCANCEL, true);
    AddCloseCross(QPoint(panel.width() - 29, 15), IDCANCEL);
    SetInitialFocus(keep_);
}

QString CCameraRemovePage::Names() const {
    return names_->Text();
}

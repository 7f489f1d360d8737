/*
 * Shows a question pop-up asking whether to close the wizard while the recorder is still working.
 * params.text1 is put into the message that says what the recorder is doing. CLOSE ANYWAY ends the
 * pop-up with IDOK, and KEEP WAITING ends it with IDCANCEL. Both buttons follow the far-east text
 * setting that is current when the pop-up is built.
 */
#include "ui/pages/CloseQuestionPage.h"

#include "core/wizard/Messages.h"
#include "ui/app/UiText.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelStatic2.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/ImageBox.h"
#include "ui/controls/ResourceIds.h"

CCloseQuestionPage::CCloseQuestionPage(QWidget* overlay, const PopupParams& params)
    : CPopupPage(overlay, params) {
    SetPanel(kPanel);
    auto* mark = new CImageBox(this, IDB_ICON_WARNING);
    mark->setGeometry(30, 27, 25, 25);
    AddTitle(QRect(64, 18, 460, 44), UiText("guard_close_title", "Close the wizard?"));
    // UiText puts text1 in place of {0}, so the work described comes from the caller.
    AddText(QRect(30, 66, 500, 70),
            UiText("guard_close_work", "The recorder is still working: {0}", params.text1), 14);
    AddText(QRect(30, 140, 500, 66),
            UiText("guard_close_body", "Closing now does not stop it: the recorder finishes "
                                       "by itself, and what it is doing is not checked."),
            13);
    const bool farEast = ControlStyle::FarEastNow();
    // Both buttons are 250 wide with a 20 gap, set side by side in the 560 panel.
    close_ = AddEndButton(QRect(20, 220, 250, 43), UiText("guard_close_anyway", "CLOSE ANYWAY"),
                          IDOK, false);
    close_->SetFarEast(farEast);
    keep_ = AddEndButton(QRect(290, 220, 250, 43), UiText("guard_keep_waiting", "KEEP WAITING"),
                         IDCANCEL, true);
    keep_->SetFarEast(farEast);
    // Closing is the answer that loses something: the focus is on waiting.
    SetInitialFocus(keep_);
}

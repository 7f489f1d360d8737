#include "ui/pages/AlarmDisplayPage.h"

#include "core/wizard/Messages.h"
#include "ui/app/UiText.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/AmbelStatic2.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/ImageBox.h"
#include "ui/controls/ResourceIds.h"

CAlarmDisplayPage::CAlarmDisplayPage(QWidget* overlay, const PopupParams& params)
    : CPopupPage(overlay, params) {
    const bool formatWarning = params.number1 == 1;
    // A format warning that says what it makes needs a line more.
    const bool plan = formatWarning && !params.text1.isEmpty();
    const int extra = plan ? kPlanHeight : 0;
    SetPanel(plan ? kPlanPanel : kPanel);
    auto* mark = new CImageBox(this, IDB_ICON_WARNING);
    mark->setGeometry(30, 27, 25, 25);
    // The two keys with a trailing blank are asked for as they are; the table reader ignores
    // blanks around key names.
    AddTitle(QRect(64, 18, 330, 44), formatWarning ? UiText("hddformat_04", "Important Alert")
                                                   : UiText("hddformat_06 ", "No HD Found"));
    AddText(QRect(30, 68, 380, 84),
            formatWarning
                ? UiText("hddformat_05",
                         "Formatting will permanently erase all data on your hard drive(s)")
                : UiText("hddformat_07 ", "Your hard drive can not be found. Please make sure "
                                          "your hard drive is properly connected to NVR."),
            13);
    if (plan) {
        plan_ = AddText(QRect(30, 140, 380, kPlanHeight + 8), params.text1, 14);
        plan_->SetTextColour(ControlStyle::kThemeBlue);
    }

    const bool withCancel = params.number2 == 1;
    if (withCancel) {
        cancel_ = AddEndButton(QRect(88, 160 + extra, 118, 43), UiText("CANCEL", "CANCEL"),
                               IDCANCEL, false);
        cancel_->SetFarEast(ControlStyle::FarEastNow());
        ok_ = AddEndButton(QRect(240, 160 + extra, 118, 43), UiText("OK", "OK"), IDOK, true);
    } else {
        AddCloseCross(QPoint(416, 10), IDCANCEL);
        ok_ = AddEndButton(QRect(161, 160 + extra, 118, 43), UiText("OK", "OK"), IDOK, true);
    }
    ok_->SetFarEast(ControlStyle::FarEastNow());
    // Formatting erases data: with a choice offered, the safe answer has the focus.
    SetInitialFocus(cancel_ ? cancel_ : ok_);
}

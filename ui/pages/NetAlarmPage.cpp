/*
 * Builds the pop-up that asks for an Internet connection: a warning icon, a title, an explanation
 * and two end buttons, with focus starting on RETRY.
 */
#include "ui/pages/NetAlarmPage.h"

#include "core/wizard/Messages.h"
#include "ui/app/UiText.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/ImageBox.h"
#include "ui/controls/ResourceIds.h"

CNetAlarmPage::CNetAlarmPage(QWidget* overlay, const PopupParams& params)
    : CPopupPage(overlay, params) {
    SetPanel(kPanel);
    auto* mark = new CImageBox(this, IDB_ICON_WARNING);
    mark->setGeometry(30, 27, 25, 25);
    AddTitle(QRect(64, 18, 346, 44), UiText("hddformat_04", "Important Alert"));
    AddText(QRect(30, 68, 380, 84),
            UiText("intro_14", "Please make sure you are connected to the Internet. You will "
                               "not be able to use the myquenor service without it."),
            13);
    // The two 118-wide buttons sit 87 from either edge of the 440-wide panel. SKIP spans 87–205
    // and RETRY spans 235–353, which leaves 440 − 353 = 87 on the right.
    CAmbelButton* skip =
        AddEndButton(QRect(87, 160, 118, 43), UiText("SKIP", "SKIP"), IDCANCEL, false);
    CAmbelButton* retry =
        AddEndButton(QRect(235, 160, 118, 43), UiText("RETRY", "RETRY"), IDOK, true);
    skip->SetFarEast(ControlStyle::FarEastNow());
    retry->SetFarEast(ControlStyle::FarEastNow());
    SetInitialFocus(retry);
}

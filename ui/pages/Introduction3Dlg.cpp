/*
 * Builds page 6, whose body is a link control instead of plain text, and sends pop-up requests
 * through ShowPopupThenHome.
 */
#include "ui/pages/Introduction3Dlg.h"

#include "core/wizard/Messages.h"
#include "core/wizard/PopupKinds.h"
#include "ui/app/UiText.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/LinkStatic2.h"
#include "ui/controls/ResourceIds.h"
#include "ui/controls/TitleStatic.h"

CIntroduction3Dlg::CIntroduction3Dlg(CInterDialog* host)
    : CInstructionPage(host, 6, IDB_BG_SETUP_LED) {
    Title()->SetText(UiText("intro_01", "Connect your device"));
    // The link is built with POPUP_LED_RED as the pop-up kind it stands for.
    link_ = new CLinkStatic2(
        this, POPUP_LED_RED,
        UiText("intro_04", "After the LED on the top of the KVR-660X turns blue, click Next."),
        IDB_ICON_HELP);
    link_->SetAlignment(Qt::AlignHCenter | Qt::AlignTop);
    UseBody(link_, ControlStyle::kBodyText);
    ShowIndicator(4);
    FinishLayout();
}

bool CIntroduction3Dlg::OnWizMessage(int message, qintptr wParam, qintptr lParam) {
    if (message == WM_WIZ_POPUP) {
        // wParam carries the pop-up kind; the message is handled here and is not passed on.
        ShowPopupThenHome(static_cast<int>(wParam));
        return true;
    }
    return CInstructionPage::OnWizMessage(message, wParam, lParam);
}

/*
 * Builds page 5 the same way as page 4, with the network-cable text, its own background and the
 * indicator at position 3.
 */
#include "ui/pages/Introduction2Dlg.h"

#include "ui/app/UiText.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/ResourceIds.h"

CIntroduction2Dlg::CIntroduction2Dlg(CInterDialog* host)
    : CInstructionPage(host, 5, IDB_BG_SETUP_LAN) {
    SetTexts(
        UiText("intro_01", "Connect your device"),
        UiText("intro_03", "Connect your ethernet cable to your KVR-660X and router's LAN port."),
        ControlStyle::kBodyText);
    ShowIndicator(3);
    FinishLayout();
}

/*
 * Builds page 4 from the shared instruction layout: the power-adapter title and text on its own
 * background, with the indicator at position 2.
 */
#include "ui/pages/Introduction1Dlg.h"

#include "ui/app/UiText.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/ResourceIds.h"

CIntroduction1Dlg::CIntroduction1Dlg(CInterDialog* host)
    : CInstructionPage(host, 4, IDB_BG_SETUP_POWER) {
    SetTexts(UiText("intro_01", "Connect your device"),
             UiText("intro_02", "Connect your KVR-660X power adapter to a power outlet."),
             ControlStyle::kBodyText);
    ShowIndicator(2);
    FinishLayout();
}

/*
 * Builds the requirements instruction page as page 2 with its own background image, a title and
 * body text from the language tables with English fallbacks, then completes the page layout.
 */
#include "ui/pages/RequirementDlg.h"

#include "ui/app/UiText.h"
#include "ui/controls/ControlStyle.h"
#include "ui/controls/ResourceIds.h"

CRequirementDlg::CRequirementDlg(CInterDialog* host)
    : CInstructionPage(host, 2, IDB_BG_REQUIREMENTS) {
    SetTexts(UiText("home_04", "Requirements"),
             UiText("home_05", "You will need a router with one free Ethernet port, and up to two "
                               "USB hard drives to continue the installation process"),
             ControlStyle::kBodyText);
    FinishLayout();
}

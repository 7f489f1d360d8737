/*
 * Builds a CScaffoldPopup for any pop-up kind that has a result rule, and returns nullptr for
 * kinds ResultRuleFor does not know.
 */
#include "pages/PopupFactory.h"

#include "app/PopupKinds.h"
#include "pages/ScaffoldPopup.h"

std::unique_ptr<CPopupPage> CreatePopupPage(QWidget* overlay, int kind, const PopupParams& params) {
    if (ResultRuleFor(kind) == PopupResultRule::UnknownKind)
        return nullptr;
    return std::make_unique<CScaffoldPopup>(overlay, kind, params);
}

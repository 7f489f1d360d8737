/*
 * Looks up each pop-up kind in one table that gives the page class showing it and the rule
 * deciding the overlay's result. ResultRuleFor and PopupClassName search that table, and
 * OverlayResult applies the rule.
 */
#include "core/wizard/PopupKinds.h"

#include "core/wizard/Messages.h"

namespace {
struct KindRow {
    int kind;
    const char* className;
    PopupResultRule rule;
};

constexpr KindRow kKinds[] = {
    {POPUP_LED_RED, "CLEDRedPage", PopupResultRule::AsPopup},
    {POPUP_RESET, "CResetPage", PopupResultRule::AsPopup},
    {POPUP_MAC_DISPLAY, "CMacDisplayPage", PopupResultRule::AlwaysOk},
    {POPUP_ALARM, "CAlarmDisplayPage", PopupResultRule::AsPopup},
    {POPUP_INSTALL_CAM, "CInstallCamPage", PopupResultRule::AlwaysOk},
    {POPUP_CAMERA_PWD, "CCameraPwdPage", PopupResultRule::AlwaysOk},
    {POPUP_PREVIEW, "CPreviewPage", PopupResultRule::AlwaysOk},
    {POPUP_TERMS, "CTermPage", PopupResultRule::AlwaysOk},
    {POPUP_NET_ALARM, "CNetAlarmPage", PopupResultRule::AsPopup},
    {POPUP_NO_DEVICE, "CNoDevicePage", PopupResultRule::AsPopup},
    {POPUP_ERROR, "CErrorPage", PopupResultRule::AlwaysCancel},
    {POPUP_CAMERA_REMOVE, "CCameraRemovePage", PopupResultRule::AsPopup},
    {POPUP_CLOSE_WHILE_WORKING, "CCloseQuestionPage", PopupResultRule::AsPopup},
};

// Searches in order and returns the first row with that kind, or nullptr.
const KindRow* Find(int kind) {
    for (const auto& row : kKinds)
        if (row.kind == kind)
            return &row;
    return nullptr;
}
} // namespace

// Kinds missing from the table give UnknownKind, which OverlayResult treats as cancel.
PopupResultRule ResultRuleFor(int kind) {
    const KindRow* row = Find(kind);
    return row ? row->rule : PopupResultRule::UnknownKind;
}

int OverlayResult(int kind, int popupResult) {
    switch (ResultRuleFor(kind)) {
    case PopupResultRule::AsPopup:
        // Only IDOK passes through; any other value, such as 0, gives IDCANCEL.
        return popupResult == IDOK ? IDOK : IDCANCEL;
    case PopupResultRule::AlwaysOk:
        return IDOK;
    case PopupResultRule::AlwaysCancel:
    case PopupResultRule::UnknownKind:
        return IDCANCEL;
    }
    // Reached only if the rule holds a value outside the enum's four.
    return IDCANCEL;
}

const char* PopupClassName(int kind) {
    const KindRow* row = Find(kind);
    return row ? row->className : nullptr;
}

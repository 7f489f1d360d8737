// Pop-up kinds and how each one's overlay ends.
#pragma once

enum PopupKind {
    POPUP_LED_RED = 2,
    POPUP_RESET = 3,
    POPUP_MAC_DISPLAY = 4,
    POPUP_ALARM = 5,
    POPUP_INSTALL_CAM = 6,
    POPUP_CAMERA_PWD = 7,
    POPUP_PREVIEW = 8,
    POPUP_TERMS = 9,
    POPUP_NET_ALARM = 12,
    POPUP_NO_DEVICE = 13,
    POPUP_ERROR = 14,
    POPUP_CAMERA_REMOVE = 21, // asks before cameras are removed from the recorder
    POPUP_CLOSE_WHILE_WORKING = 22, // asked by the host, over whatever is open
};

enum class PopupResultRule { AsPopup, AlwaysOk, AlwaysCancel, UnknownKind };

PopupResultRule ResultRuleFor(int kind);

// The overlay's result (IDOK/IDCANCEL) given what the pop-up page itself returned.
int OverlayResult(int kind, int popupResult);

// The pop-up page class that shows a kind, or nullptr for an unknown kind.
const char* PopupClassName(int kind);

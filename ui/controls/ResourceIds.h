// Resource numbers of the pictures the pages and controls draw. Every picture is named here and
// nowhere else, so this one list says which numbers the artwork table must provide. Numbers from
// 9001 up are pictures the pages place without a number of their own.
#pragma once

// X(name, number)
#define SKARVEL_ART_IDS(X)                                                                         \
    X(IDB_DRIVES_STEP1, 165)                                                                       \
    X(IDB_DRIVES_STEP2, 166)                                                                       \
    X(IDB_DRIVES_STEP3, 167)                                                                       \
    X(IDB_BG_HOME, 3000)                                                                           \
    X(IDB_BG_SETUP_DRIVES, 3002)                                                                   \
    X(IDB_BG_SETUP_POWER, 3003)                                                                    \
    X(IDB_BG_SETUP_LAN, 3004)                                                                      \
    X(IDB_BG_SETUP_LED, 3005)                                                                      \
    X(IDB_BG_REQUIREMENTS, 3010)                                                                   \
    X(IDB_BTN_START_NORMAL, 3030)                                                                  \
    X(IDB_BTN_START_HOVER, 3031)                                                                   \
    X(IDB_BTN_START_PRESSED, 3032)                                                                 \
    X(IDB_BTN_MIN_NORMAL, 3034)                                                                    \
    X(IDB_BTN_MIN_HOVER, 3035)                                                                     \
    X(IDB_BTN_MIN_PRESSED, 3036)                                                                   \
    X(IDB_BTN_MIN_DISABLED, 3037)                                                                  \
    X(IDB_BTN_CLOSE_NORMAL, 3038)                                                                  \
    X(IDB_BTN_CLOSE_HOVER, 3039)                                                                   \
    X(IDB_BTN_CLOSE_PRESSED, 3040)                                                                 \
    X(IDB_BTN_CLOSE_DISABLED, 3041)                                                                \
    X(IDB_BTN_NEXT_NORMAL, 3042)                                                                   \
    X(IDB_BTN_NEXT_HOVER, 3043)                                                                    \
    X(IDB_BTN_NEXT_PRESSED, 3044)                                                                  \
    X(IDB_BTN_NEXT_DISABLED, 3045)                                                                 \
    X(IDB_ICON_RESCAN, 3055)                                                                       \
    X(IDB_ICON_HELP, 3059)                                                                         \
    X(IDB_BTN_POPUP_CLOSE, 3060)                                                                   \
    X(IDB_ICON_LINK, 4012)                                                                         \
    X(IDB_RADIO_OFF, 4013)                                                                         \
    X(IDB_LOADING_1, 4074)                                                                         \
    X(IDB_LOADING_2, 4075)                                                                         \
    X(IDB_LOADING_3, 4076)                                                                         \
    X(IDB_LOADING_4, 4077)                                                                         \
    X(IDB_LOADING_5, 4078)                                                                         \
    X(IDB_LOADING_6, 4079)                                                                         \
    X(IDB_LOADING_7, 4080)                                                                         \
    X(IDB_LOADING_8, 4081)                                                                         \
    X(IDB_RADIO_ON, 4082)                                                                          \
    X(IDB_BG_PLAIN, 9001)                                                                          \
    X(IDB_TIP_CABLE, 9002)                                                                         \
    X(IDB_TIP_POWER, 9003)                                                                         \
    X(IDB_TIP_RESET, 9004)                                                                         \
    X(IDB_RESET_PIN, 9005)                                                                         \
    X(IDB_DEVICE_LABEL, 9006)                                                                      \
    X(IDB_INSTALL_CAMERA, 9007)                                                                    \
    X(IDB_NO_DEVICE, 9008)                                                                         \
    X(IDB_ICON_ERROR, 9009)                                                                        \
    X(IDB_ICON_WARNING, 9010)                                                                      \
    X(IDB_BAYS_NONE, 9011)                                                                         \
    X(IDB_BAYS_HD1, 9012)                                                                          \
    X(IDB_BAYS_HD2, 9013)                                                                          \
    X(IDB_BAYS_BOTH, 9014)                                                                         \
    X(IDB_BTN_OK_NORMAL, 9015)                                                                     \
    X(IDB_BTN_OK_HOVER, 9016)                                                                      \
    X(IDB_BTN_OK_PRESSED, 9017)                                                                    \
    X(IDB_BTN_OK_DISABLED, 9018)                                                                   \
    X(IDB_SCROLL_TRACK, 9019)                                                                      \
    X(IDB_SCROLL_THUMB, 9020)

// Each entry of the list above becomes an enumerator whose value is its number, so code can pass
// the enumerator wherever a resource number is expected.
enum ArtId : int {
// Turns one X(name, number) entry into "name = number," for the enumeration.
#define SKARVEL_ART_ENUM(name, number) name = number,
    // Expanding the list here keeps the enumeration and kNamedArtIds built from the same entries,
    // so neither can drift from the other.
    SKARVEL_ART_IDS(SKARVEL_ART_ENUM)
#undef SKARVEL_ART_ENUM
};

// Every number above, for the check that each one loads.
constexpr int kNamedArtIds[] = {
#define SKARVEL_ART_NUMBER(name, number) number,
    SKARVEL_ART_IDS(SKARVEL_ART_NUMBER)
#undef SKARVEL_ART_NUMBER
};

// Matches the eight loading entries in the list, IDB_LOADING_1 to IDB_LOADING_8, whose numbers run
// one after another.
constexpr int kLoadingFrameCount = 8;

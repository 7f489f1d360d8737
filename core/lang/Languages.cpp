#include "core/lang/Languages.h"

namespace {
// The display names are stored exactly as the product has always shown them, including the
// Latin letters inside the Russian and Greek names.
constexpr LanguageInfo kLanguages[kLanguageCount] = {
    {"English", "EN.ini", 3153, "en", 4},
    {"Português", "PT.ini", 3154, "pt", 16},
    {"Pyccкий", "RU.ini", 3155, "ru", 19},
    {"Español", "ES.ini", 3156, "es", 5},
    {"繁體中文", "TW.ini", 3157, "zh_TW", 23},
    {"简体中文", "CN.ini", 3158, "zh_CN", 22},
    {"Deutsch", "DE.ini", 3159, "de", 2},
    {"Français", "FR.ini", 3160, "fr", 7},
    {"Italiano", "IT.ini", 3161, "it", 10},
    {"Nederland", "NL_BE.ini", 3162, "nl", 13},
    {"Polski", "PL.ini", 3163, "pl", 15},
    {"Česky", "CZ.ini", 3164, "cz", 0},
    {"Magyar", "HU.ini", 3165, "hu", 9},
    {"Norsk", "NO.ini", 3166, "no", 14},
    {"Dansk", "DK.ini", 3167, "dk", 0},
    {"Suomi", "FI.ini", 3168, "fi", 6},
    {"Svenska", "SE.ini", 3169, "se", 0},
    {"Eλληνικά", "GR.ini", 3170, "gr", 0},
    {"Hrvatski", "HR.ini", 3171, "hr", 8},
    {"Românâ", "RO.ini", 3172, "ro", 18},
    {"Slovenščina", "SL.ini", 3173, "sl", 20},
    {"日本語", "JP.ini", 3174, "jp", 11},
};
} // namespace

const LanguageInfo& LanguageAt(int index) {
    if (index < 0 || index >= kLanguageCount)
        index = kEnglish;
    return kLanguages[index];
}

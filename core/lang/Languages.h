// The 22 languages of the wizard, in the order of the home page's list.
#pragma once

constexpr int kLanguageCount = 22;
constexpr int kEnglish = 0;

struct LanguageInfo {
    const char* displayName; // as the home page lists it (UTF-8)
    const char* fileName;    // table file written to the temporary folder
    int resourceId;          // the table's embedded resource (type "INI")
    const char* code;        // put into cloud requests and links
    int timeZoneLanguage;    // "language" parameter of the recorder's time-zone list
};

// The row for an index; any index outside 0..21 gives English.
const LanguageInfo& LanguageAt(int index);

// The hand-off shortcut: which link it opens, its file name, and the freedesktop entry that
// carries it. The link is only ever a URL= value of a Type=Link entry, never part of a command.
#pragma once

#include "core/wizard/WizardData.h"

#include <string>
#include <string_view>

inline constexpr const char* kMakerSiteUrl = "https://www.quenor.com/";

struct ShortcutChoice {
    std::string link;     // an http(s) URL without control characters
    std::string fileName; // "KVR-880X(NUMBER).desktop" or "KVR-880X.desktop"
};

// The cloud portal's page of the recorder when it has portal access, else its own link; a link
// that is not a clean http(s) URL falls back to the maker's site.
ShortcutChoice ChooseShortcut(const HostCloudValues& cloud);

// True for "http://" or "https://" (any case) followed by a host and no control character,
// blank or quote.
bool IsSafeWebLink(std::string_view link);

// The text of a Type=Link desktop entry (one line per key, values escaped for the format).
std::string DesktopEntryText(std::string_view name, std::string_view url, std::string_view icon);

// Writes the entry into `folder` (created when missing) as `fileName` through a temporary file
// and a rename, replacing an earlier one; marks it executable so desktops that ask for it run it.
// False with `error` set when it could not be written.
bool WriteDesktopEntry(const std::string& folder, const std::string& fileName,
                       const std::string& text, std::string& writtenPath, std::string& error);

// The hand-off shortcut: which link it opens, its file name, and the freedesktop entry that
// carries it. The entry is an application entry running `xdg-open "LINK"`, which every desktop
// starts (GNOME and xdg-open hand link entries to a text editor), so the link passes a strict
// character allow-list and is quoted the desktop-entry way before it reaches the Exec line.
#pragma once

#include "core/wizard/WizardData.h"

#include <string>
#include <string_view>

inline constexpr const char* kMakerSiteUrl = "https://www.quenor.com/";
inline constexpr const char* kShortcutIconFileName = "KVR-880X.png";

struct ShortcutChoice {
    std::string link;     // an http(s) URL that passes IsSafeWebLink
    std::string fileName; // "KVR-880X(NUMBER).desktop" or "KVR-880X.desktop"
};

// The cloud portal's page of the recorder when it has portal access, else its own link. No
// link at all gives the maker's site; a link that fails IsSafeWebLink gives `recorderLink`
// (the recorder's own web page), or the maker's site when that fails too.
ShortcutChoice ChooseShortcut(const HostCloudValues& cloud, std::string_view recorderLink);

// "http://ADDRESS/" with ":PORT" when the port is not 80; empty without an address.
std::string RecorderWebLink(std::string_view address, int port);

// True for "http://" or "https://" (any case), a host, and then only RFC 3986 unreserved
// characters, "%" with two hex digits, and the delimiters : / ? # [ ] @ ! & ( ) * + , ; =
// (never a quote, backslash, dollar, backtick, blank or control character).
bool IsSafeWebLink(std::string_view link);

// The Exec= argument for a safe link: in double quotes, each "%" doubled (field codes), and
// the characters the quoting rules reserve escaped, should one ever pass.
std::string QuotedExecArgument(std::string_view link);

// The text of the application entry: Type, Name, Exec=xdg-open "LINK", Icon (when given) and
// Terminal=false, one line per key with values escaped for the format.
std::string DesktopEntryText(std::string_view name, std::string_view link, std::string_view icon);

// Writes the entry into `folder` (created when missing) as `fileName` through a temporary file
// and a rename, replacing an earlier one, executable (desktops start only executable entries).
// False with `error` set when it could not be written.
bool WriteDesktopEntry(const std::string& folder, const std::string& fileName,
                       const std::string& text, std::string& writtenPath, std::string& error);

// Marks a written entry trusted for GNOME's desktop (`gio set PATH metadata::trusted true`) when
// gio is installed; true when it was marked. Not marking it is no error: other desktops need no
// mark, and GNOME then asks once before starting it.
bool MarkEntryTrusted(const std::string& path);

// The entry's Icon= value: the icon name `appIconName` when the installed package put that icon
// into a hicolor theme of $XDG_DATA_DIRS, else the path of a 256-pixel PNG written into
// `dataFolder`; empty when neither can be had.
std::string ShortcutIcon(std::string_view appIconName, const std::string& dataFolder);

struct HandOffShortcut {
    bool written = false;
    std::string path;  // where the entry is (or would have been)
    std::string link;  // what it opens
    std::string error; // why it was not written
};

// The whole FINISH hand-off, as the summary page and the tests run it: choose the link, find the
// icon, write the entry into `desktopFolder` and mark it trusted.
HandOffShortcut WriteHandOffShortcut(const HostCloudValues& cloud, std::string_view recorderLink,
                                     const std::string& desktopFolder,
                                     const std::string& dataFolder, std::string_view appIconName);


/*
 * Builds and writes the desktop shortcut handed off at the end of set-up. ChooseShortcut picks the
 * link and file name from the cloud values, and IsSafeWebLink screens the link. DesktopEntryText
 * quotes and escapes it for the Exec line, and WriteDesktopEntry writes the text through a
 * temporary file and a rename. WriteHandOffShortcut runs these in that order, adds the icon from
 * ShortcutIcon, and asks gio to mark the written entry trusted.
 */
#include "core/setup/DesktopShortcut.h"

#include "core/platform/IconFile.h"
#include "core/platform/ProgramLaunch.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr const char* kModel = "KVR-880X";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

// The device number goes into a file name: keep what cannot leave the folder or hide the file.
std::string FileNamePart(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        const bool keep = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') ||
                          (b >= 'a' && b <= 'z') || b == '-' || b == '_';
        // Every other byte, including each byte of a multi-byte character, becomes "_": "AB/12.3"
        // gives "AB_12_3".
        out += keep ? c : '_';
    }
    return out;
}

// Desktop entry string values: backslash, and (refused earlier, but never raw) line breaks.
// RFC 3986 unreserved characters and the delimiters a web address needs; nothing a shell or
// the Exec quoting rules give a meaning ("%" is checked apart, with its two hex digits).
bool AllowedInLink(char c) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'))
        return true;
    // Quotes, backslash, dollar, backtick, blank and "%" are not in this set, so any of them makes
    // a link fail.
    return std::string_view("-._~:/?#[]@!&()*+,;=").find(c) != std::string_view::npos;
}

std::string EntryValue(std::string_view value) {
    // Escapes only backslash, newline, carriage return and tab, so a value can never break the
    // one-line-per-key layout; all other text passes unchanged.
    std::string out;
    for (const char c : value) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out;
}
} // namespace

bool IsSafeWebLink(std::string_view link) {
    size_t rest = 0;
    if (StartsWithNoCase(link, "https://"))
        rest = 8;
    else if (StartsWithNoCase(link, "http://"))
        rest = 7;
    else
        return false;
    if (rest >= link.size() || link[rest] == '/')
        return false;
    for (size_t i = rest; i < link.size(); ++i) {
        const char c = link[i];
        if (c == '%') {
            // Requires two hex digits after "%": in "a%4" at the end, i + 2 reaches the size and
            // the link fails, while "%41" passes and the loop resumes after its digits.
            if (i + 2 >= link.size() || !std::isxdigit(static_cast<unsigned char>(link[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(link[i + 2])))
                return false;
            i += 2;
            continue;
        }
        if (!AllowedInLink(c))
            return false;
    }
    return true;
}

std::string RecorderWebLink(std::string_view address, int port) {
    if (address.empty())
        return {};
    std::string link = "http://" + std::string(address);
    if (port > 0 && port != 80)
        link += ":" + std::to_string(port);
    return link + "/";
}

ShortcutChoice ChooseShortcut(const HostCloudValues& cloud, std::string_view recorderLink) {
    ShortcutChoice choice;
    // Only access "1" selects the portal; any other value, including an empty one, uses the local
    // link and the plain file name.
    if (cloud.access == "1") {
        if (!cloud.portalHost.empty() && !cloud.deviceNumber.empty())
            choice.link = "https://" + cloud.portalHost + "/device#" + cloud.deviceNumber +
                          "?lang=en";
        else
            choice.link = cloud.portalHost;
        choice.fileName = std::string(kModel) +
                          (cloud.deviceNumber.empty()
                               ? std::string()
                               : "(" + FileNamePart(cloud.deviceNumber) + ")") +
                          ".desktop";
    } else {
        choice.link = cloud.localLink;
        choice.fileName = std::string(kModel) + ".desktop";
    }
    // Device text that is no clean link still names the recorder; open its own page instead.
    if (choice.link.empty())
        choice.link = kMakerSiteUrl;
    else if (!IsSafeWebLink(choice.link))
        choice.link = IsSafeWebLink(recorderLink) ? std::string(recorderLink) : kMakerSiteUrl;
    return choice;
}

std::string QuotedExecArgument(std::string_view link) {
    std::string out = "\"";
    for (const char c : link) {
        // A "%" becomes "%%" so the desktop reads no field code: "a%20b" becomes "a%%20b" inside
        // the quotes.
        if (c == '%')
            out += "%%";
        else if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += std::string("\\") + c; // the entry's string rule doubles it once more
        else
            out += c;
    }
    return out + "\"";
}

std::string DesktopEntryText(std::string_view name, std::string_view link, std::string_view icon) {
    std::string text = "[Desktop Entry]\nType=Application\nName=" + EntryValue(name) +
                       "\nExec=xdg-open " + EntryValue(QuotedExecArgument(link)) + "\n";
    if (!icon.empty())
        text += "Icon=" + EntryValue(icon) + "\n";
    return text + "Terminal=false\n";
}

bool WriteDesktopEntry(const std::string& folder, const std::string& fileName,
                       const std::string& text, std::string& writtenPath, std::string& error) {
    const std::string path = folder + "/" + fileName;
    writtenPath = path;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create " + folder + ": " + ec.message();
        return false;
    }
    // The temporary file sits in the target folder, so the rename replaces the entry on the same
    // file system in one step and a half-written entry is never visible under the final name.
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // An interrupted write is retried; a write of zero bytes counts as a failure so the loop
        // cannot spin.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // Saved after the write loop, because fchmod, fsync and close may change errno; the message
    // uses the current errno when it is nonzero and falls back to this value.
    const int savedErrno = errno;
    // Mode 0755 makes the entry executable, and fsync runs before the rename so the renamed file
    // holds the full text; close runs even when an earlier step failed.
    ok = ok && ::fchmod(fd, 0755) == 0 && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0)
        ok = false;
    if (!ok) {
        error = "cannot write " + path + ": " + std::strerror(errno ? errno : savedErrno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool MarkEntryTrusted(const std::string& path) {
    // Runs nothing when FindProgram does not find gio; the command gets up to 3 seconds, and only
    // exit code 0 counts as marked.
    if (FindProgram("gio").empty())
        return false;
    return RunAndWait({"gio", "set", path, "metadata::trusted", "true"},
                      std::chrono::milliseconds(3000)) == 0;
}

std::string ShortcutIcon(std::string_view appIconName, const std::string& dataFolder) {
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    // An unset or empty XDG_DATA_DIRS falls back to the two usual data folders.
    const std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    size_t start = 0;
    while (!appIconName.empty() && start < list.size()) {
        // A missing final colon is handled by clamping find's npos to the list's end; relative
        // entries are skipped.
        const size_t end = std::min(list.find(':', start), list.size());
        const std::string base = list.substr(start, end - start) + "/icons/hicolor/";
        start = end + 1;
        if (base[0] != '/')
            continue;
        std::error_code ec;
        if (std::filesystem::is_regular_file(
                base + "256x256/apps/" + std::string(appIconName) + ".png", ec))
            return std::string(appIconName);
    }
    // Reached with an empty icon name or when no folder has the 256x256 PNG of that name.
    return WriteIconPng(dataFolder, kShortcutIconFileName);
}

HandOffShortcut WriteHandOffShortcut(const HostCloudValues& cloud, std::string_view recorderLink,
                                     const std::string& desktopFolder,
                                     const std::string& dataFolder, std::string_view appIconName) {
    const ShortcutChoice choice = ChooseShortcut(cloud, recorderLink);
    // The entry's Name is the file name without ".desktop", for example "KVR-880X(123)".
    const std::string name = choice.fileName.substr(0, choice.fileName.rfind(".desktop"));
    const std::string icon = ShortcutIcon(appIconName, dataFolder);
    HandOffShortcut out;
    out.link = choice.link;
    out.written = WriteDesktopEntry(desktopFolder, choice.fileName,
                                    DesktopEntryText(name, choice.link, icon), out.path, out.error);
    if (out.written)
        MarkEntryTrusted(out.path);
    return out;
}


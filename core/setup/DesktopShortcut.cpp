#include "core/setup/DesktopShortcut.h"

#include <cctype>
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
        out += keep ? c : '_';
    }
    return out;
}

// Desktop entry string values: backslash, and (refused earlier, but never raw) line breaks.
std::string EntryValue(std::string_view value) {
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
    for (const char c : link) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x21 || b == 0x7F || c == '"' || c == '\'' || c == '\\' || c == '`')
            return false;
    }
    return true;
}

ShortcutChoice ChooseShortcut(const HostCloudValues& cloud) {
    ShortcutChoice choice;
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
    if (!IsSafeWebLink(choice.link))
        choice.link = kMakerSiteUrl;
    return choice;
}

std::string DesktopEntryText(std::string_view name, std::string_view url, std::string_view icon) {
    std::string text = "[Desktop Entry]\nType=Link\nName=" + EntryValue(name) + "\nURL=" +
                       EntryValue(url) + "\n";
    if (!icon.empty())
        text += "Icon=" + EntryValue(icon) + "\n";
    return text;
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
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    const int savedErrno = errno;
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

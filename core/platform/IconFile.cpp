/*
 * Writes the embedded application icon into a per-user folder, either as the whole icon resource
 * or as the one 256-pixel PNG picture pulled out of it. UserDataFolder picks the target folder
 * from the environment. MakeDirs creates that folder chain before either writer calls
 * WriteFileNoFollow. Each writer returns the written path, or an empty string when the resource,
 * the picture, the folder or the write is missing.
 */
#include "core/platform/IconFile.h"

#include "core/platform/EmbeddedResources.h"
#include "core/platform/PrivateTempDir.h"

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Calls mkdir on each prefix ending at a '/' and on the whole path. For "/a/b" that is "/a", then
// "/a/b". Starting at 1 skips the empty prefix before a leading '/'. EEXIST is tolerated, so the
// final stat confirms the result really is a directory and not a file of that name.
bool MakeDirs(const std::string& path) {
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos == path.size() || path[pos] == '/') {
            const std::string part = path.substr(0, pos);
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
        }
    }
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::string UserDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, so only values beginning with '/' are used.
    if (xdg && *xdg == '/')
        return std::string(xdg) + "/skarvel";
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back to /tmp.
    return std::string(home && *home ? home : "/tmp") + "/.local/share/skarvel";
}

std::string WriteIconFile(const std::string& userFolder) {
    const EmbeddedResource icon = FindEmbeddedResource("ICO", kIconResourceId);
    if (!icon || userFolder.empty() || !MakeDirs(userFolder))
        return {};
    const std::string userPath = userFolder + "/" + kIconFileName;
    if (!WriteFileNoFollow(userPath, icon.data, icon.size, 0644))
        return {};
    return userPath;
}

EmbeddedResource PngInIcon(const unsigned char* data, size_t size, int pixels) {
    static constexpr unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Fields are little-endian. u32 joins two u16 reads.
    const auto u16 = [&](size_t at) { return static_cast<unsigned>(data[at] | data[at + 1] << 8); };
    const auto u32 = [&](size_t at) {
        return static_cast<size_t>(u16(at)) | static_cast<size_t>(u16(at + 2)) << 16;
    };
    // Header check: six bytes, reserved word 0, type word 1. The entry count is at byte 4.
    if (!data || size < 6 || u16(0) != 0 || u16(2) != 1)
        return {};
    const size_t count = u16(4);
    for (size_t i = 0; i < count; ++i) {
        // Directory entries are 16 bytes each and start after the 6-byte header. Entry 2 is at 38.
        const size_t entry = 6 + 16 * i;
        if (entry + 16 > size)
            break;
        const int width = data[entry] ? data[entry] : 256; // 0 stands for 256
        const size_t length = u32(entry + 8), offset = u32(entry + 12);
        // Checking offset first and then comparing length with size - offset avoids overflowing
        // offset + length. The minimum length keeps the memcmp below inside the buffer.
        if (width != pixels || offset > size || length > size - offset || length < sizeof kPng)
            continue;
        if (std::memcmp(data + offset, kPng, sizeof kPng) == 0)
            return {data + offset, length};
    }
    return {};
}

std::string WriteIconPng(const std::string& userFolder, const std::string& fileName) {
    const EmbeddedResource icon = FindEmbeddedResource("ICO", kIconResourceId);
    // The PNG lookup runs only when the icon resource was found.
    const EmbeddedResource png = icon ? PngInIcon(icon.data, icon.size, 256) : EmbeddedResource{};
    if (!png || userFolder.empty() || !MakeDirs(userFolder))
        return {};
    const std::string path = userFolder + "/" + fileName;
    if (!WriteFileNoFollow(path, png.data, png.size, 0644))
        return {};
    return path;
}


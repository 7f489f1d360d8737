/*
 * Writes the embedded icon into a per-user data folder, creating the folder as needed. It also
 * tries a second copy in a system folder and ignores whether that copy succeeds. The returned path
 * is the user copy, or empty when anything fails before that copy is written.
 */
#include "platform/IconFile.h"

#include "platform/EmbeddedResources.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool MakeDirs(const std::string& path) {
    // Creates each prefix that ends at a slash, then the whole path. Starting at 1 means an
    // absolute path never tries the root: "/a/b" makes "/a" and then "/a/b".
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos == path.size() || path[pos] == '/') {
            const std::string part = path.substr(0, pos);
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
        }
    }
    struct stat st {};
    // mkdir also reports EEXIST when a plain file has the name, so the final path is checked to be
    // a directory.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool WriteFile(const std::string& path, const unsigned char* data, size_t size) {
    // O_NOFOLLOW makes open fail when the last path component is a symbolic link; O_TRUNC replaces
    // any older icon.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = true;
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return close(fd) == 0 && ok;
}
} // namespace

std::string UserDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require.
    if (xdg && *xdg == '/')
        return std::string(xdg) + "/skarvel";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/share/skarvel";
}

std::string SystemIconFolder() { return "/usr/share/pixmaps"; }

std::string WriteIconFiles(const std::string& userFolder, const std::string& systemFolder) {
    const EmbeddedResource icon = FindEmbeddedResource("ICO", kIconResourceId);
    if (!icon || userFolder.empty() || !MakeDirs(userFolder))
        return {};
    const std::string userPath = userFolder + "/" + kIconFileName;
    if (!WriteFile(userPath, icon.data, icon.size))
        return {};
    if (!systemFolder.empty())
        WriteFile(systemFolder + "/" + kIconFileName, icon.data, icon.size);
    return userPath;
}

#include "core/platform/IconFile.h"

#include "core/platform/EmbeddedResources.h"
#include "core/platform/PrivateTempDir.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {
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
    if (xdg && *xdg == '/')
        return std::string(xdg) + "/skarvel";
    const char* home = std::getenv("HOME");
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

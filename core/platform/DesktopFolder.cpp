/*
 * Finds the desktop folder in three steps, each used only when it gives an absolute path: the
 * environment variable, then the line in user-dirs.dirs, then Desktop under the home folder.
 */
#include "core/platform/DesktopFolder.h"

#include <cstdlib>
#include <fstream>

namespace {
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The value of XDG_DESKTOP_DIR="..." in user-dirs.dirs, with $HOME expanded; empty if absent.
std::string FromUserDirs(const std::string& configHome, const std::string& home) {
    std::ifstream in(configHome + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DESKTOP_DIR=\"";
    while (std::getline(in, line)) {
        // Only a line that starts exactly with the key counts, so commented or indented lines are
        // passed over; the first match decides, even when its value is unusable.
        if (line.rfind(key, 0) != 0)
            continue;
        const size_t end = line.find('"', key.size());
        if (end == std::string::npos)
            return {};
        std::string value = line.substr(key.size(), end - key.size());
        // With HOME set to /home/u, "$HOME/Work" becomes "/home/u/Work".
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        return value.empty() || value.front() != '/' ? std::string() : value;
    }
    return {};
}
} // namespace

std::string UserDesktopFolder() {
    const std::string direct = Env("XDG_DESKTOP_DIR");
    if (!direct.empty() && direct.front() == '/')
        return direct;
    const std::string home = Env("HOME");
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty())
        config = home + "/.config";
    const std::string listed = FromUserDirs(config, home);
    if (!listed.empty())
        return listed;
    return home + "/Desktop";
}

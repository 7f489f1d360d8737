// The user's desktop folder, the freedesktop way: $XDG_DESKTOP_DIR, else the XDG_DESKTOP_DIR line
// of user-dirs.dirs (in $XDG_CONFIG_HOME or ~/.config), else ~/Desktop.
#pragma once

#include <string>

std::string UserDesktopFolder();

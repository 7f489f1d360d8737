// The application icon written out on every start into the user's own data folder, so the
// desktop shortcut can point at it. The menu's icon comes from the package (hicolor theme);
// nothing here writes outside the user's home.
#pragma once

#include <string>

constexpr int kIconResourceId = 3180;
constexpr const char* kIconFileName = "KVR-880X.ico";

// The per-user data folder for Skarvel: $XDG_DATA_HOME/skarvel or ~/.local/share/skarvel.
std::string UserDataFolder();

// Writes the built-in icon to `userFolder` (created if missing), replacing an earlier copy but
// never following a link planted in its place. Returns the path written, or an empty string
// when there is no icon or the folder cannot be written.
std::string WriteIconFile(const std::string& userFolder = UserDataFolder());

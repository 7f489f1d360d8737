// The application icon written out on every start, so the desktop shortcut can point at it.
#pragma once

#include <string>

constexpr int kIconResourceId = 3180;
constexpr const char* kIconFileName = "KVR-880X.ico";

// The per-user data folder for Skarvel: $XDG_DATA_HOME/skarvel or ~/.local/share/skarvel.
std::string UserDataFolder();

// The shared folder the system-wide copy goes to.
std::string SystemIconFolder();

// Writes the built-in icon to `userFolder` (created if missing) and copies it to `systemFolder`.
// Returns the path of the user copy, or an empty string when there is no icon or the user
// folder cannot be written. A failed system copy is ignored: most users cannot write there.
std::string WriteIconFiles(const std::string& userFolder = UserDataFolder(),
                           const std::string& systemFolder = SystemIconFolder());

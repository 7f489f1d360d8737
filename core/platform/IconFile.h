// The application icon written out on every start into the user's own data folder, so the
// desktop shortcut can point at it. The menu's icon comes from the package (hicolor theme);
// nothing here writes outside the user's home.
#pragma once

#include "core/platform/EmbeddedResources.h"

#include <cstddef>
#include <string>

constexpr int kIconResourceId = 3180;
constexpr const char* kIconFileName = "KVR-880X.ico";

// The per-user data folder for Skarvel: $XDG_DATA_HOME/skarvel or ~/.local/share/skarvel.
std::string UserDataFolder();

// Writes the built-in icon to `userFolder` (created if missing), replacing an earlier copy but
// never following a link planted in its place. Returns the path written, or an empty string
// when there is no icon or the folder cannot be written.
std::string WriteIconFile(const std::string& userFolder = UserDataFolder());

// The PNG picture of `pixels` a side stored in an icon file's bytes (the ICO directory read
// with bounds), or an empty resource when there is none of that size or it is not PNG.
EmbeddedResource PngInIcon(const unsigned char* data, size_t size, int pixels);

// Writes the built-in icon's 256-pixel PNG picture to `userFolder` (as IconFile does with the
// icon), for places that take a PNG but no ICO: the desktop shortcut. The path, or empty.
std::string WriteIconPng(const std::string& userFolder, const std::string& fileName);

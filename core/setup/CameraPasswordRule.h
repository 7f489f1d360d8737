// The rule for a new camera password: 6 to 30 characters, none of "/", ":", "&" or a blank
// (the camera's configuration request cannot carry them). Anything else is allowed.
#pragma once

#include <string_view>

inline constexpr int kMaxCameraPasswordLength = 30;

bool KeepsCameraPasswordRule(std::string_view password);

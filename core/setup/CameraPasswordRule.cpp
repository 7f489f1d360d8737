#include "core/setup/CameraPasswordRule.h"

bool KeepsCameraPasswordRule(std::string_view password) {
    // Characters, not bytes: a password typed in another script counts each letter once.
    size_t characters = 0;
    for (unsigned char c : password) {
        if (c == '/' || c == ':' || c == '&' || c == ' ')
            return false;
        if ((c & 0xC0) != 0x80)
            ++characters;
    }
    return characters >= 6 && characters <= static_cast<size_t>(kMaxCameraPasswordLength);
}

/*
 * Converts a request-target value to the device encoding, then writes %XX only for the bytes
 * listed in the header and copies every other byte raw.
 */
#include "core/codec/QueryEscape.h"

#include "core/codec/TextEncoding.h"

std::string EscapeQueryValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string bytes = ToDeviceText(value);
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // The 0x20 bound takes in the blank along with the control bytes, so a space becomes %20.
        const bool escape = b <= 0x20 || b >= 0x7f || c == '#' || c == '%' || c == '&' ||
                            c == '+' || c == '?';
        if (escape) {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

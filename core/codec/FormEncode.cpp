/*
 * Percent-encodes text for form bodies one byte at a time, so each byte of a multi-byte UTF-8
 * character becomes its own %XX.
 */
#include "core/codec/FormEncode.h"

std::string FormEncode(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // This is the worst case, where every byte is escaped to three characters.
    out.reserve(utf8.size() * 3);
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                           byte == '_' || byte == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            // Upper-case hex, high nibble first: the space byte 0x20 becomes "%20".
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

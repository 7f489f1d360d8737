/*
 * Builds the search probe and turns reply fields into numbers and text. The readers check the
 * length against what arrived before touching any byte. The formatters give the exact text that
 * the address and MAC lookups compare.
 */
#include "core/discovery/DiscoveryDatagram.h"

#include <cstdio>

std::array<uint8_t, kHeaderSize> BuildSearchProbe() {
    std::array<uint8_t, kHeaderSize> p{};
    p[0] = 0xFD;
    p[1] = 0xFD;
    // The opcode is written low byte first, the same order ReadLe16 and ReadLe32 read fields in.
    p[4] = OP_SEARCH & 0xFF;
    p[5] = OP_SEARCH >> 8;
    for (size_t i = 6; i < 12; ++i)
        p[i] = 0xFF;
    p[18] = 0x01;
    return p;
}

uint16_t ReadLe16(const uint8_t* data, size_t size, size_t offset, uint16_t fallback) {
    // A reply cut short gives the fallback: with size 294 and offset 293, 293 + 2 > 294.
    if (offset + 2 > size)
        return fallback;
    return static_cast<uint16_t>(data[offset] | (data[offset + 1] << 8));
}

uint32_t ReadLe32(const uint8_t* data, size_t size, size_t offset, uint32_t fallback) {
    if (offset + 4 > size)
        return fallback;
    return static_cast<uint32_t>(data[offset]) | (static_cast<uint32_t>(data[offset + 1]) << 8) |
           (static_cast<uint32_t>(data[offset + 2]) << 16) |
           (static_cast<uint32_t>(data[offset + 3]) << 24);
}

std::string FormatAddress(const uint8_t* a) {
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", a[0], a[1], a[2], a[3]);
    return text;
}

std::string FormatMac(const uint8_t* m) {
    char text[18];
    std::snprintf(text, sizeof text, "%.2x:%.2x:%.2x:%.2x:%.2x:%.2x", m[0], m[1], m[2], m[3], m[4],
                  m[5]);
    return text;
}

/*
 * Implements the byte and text helpers the rest of the simulator calls: Base64 by hand, MD5 and
 * random bytes through OpenSSL, IPv4 and MAC address parsing and printing, query-string splitting,
 * and little-endian and fixed-width text fields in datagram buffers. The functions keep no shared
 * state, and the two lookup helpers in the anonymous namespace serve only the decoders. The
 * parsers report malformed text with nullopt or keep it as it stands. The buffer accessors leave
 * bounds checking to the caller, except getText.
 */
#include "Wire.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdio>
#include <cstring>

namespace sim {

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// strchr also matches the terminating NUL, so the c != 0 test keeps '\0' from decoding as index
// 64.
int b64Value(char c) {
    const char* p = std::strchr(kAlphabet, c);
    return (c != 0 && p) ? static_cast<int>(p - kAlphabet) : -1;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

std::string base64Encode(const std::string& bytes) {
    std::string out;
    size_t i = 0;
    // Encodes whole three-byte groups here, and the one or two leftover bytes are padded below.
    // For "Ma" this loop does nothing and rest is 2: v = 0x4D6100 gives indexes 19, 22 and 4, and
    // the output is "TWE=".
    while (i + 2 < bytes.size()) {
        uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
        i += 3;
    }
    size_t rest = bytes.size() - i;
    if (rest == 1) {
        uint32_t v = uint8_t(bytes[i]) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// Turns four characters at a time into a 24-bit word. An '=' contributes zero bits, and each pad
// drops one trailing output byte, so "TWE=" yields the two bytes "Ma".
std::optional<std::string> base64Decode(const std::string& text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string out;
    for (size_t i = 0; i < text.size(); i += 4) {
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[i + k];
            if (c == '=') {
                // Padding only in the last group, only at its end.
                if (i + 4 != text.size() || k < 2)
                    return std::nullopt;
                v[k] = 0;
                ++pad;
            } else {
                // A letter after '=' in the same group, as in "TW=E", is rejected.
                if (pad)
                    return std::nullopt;
                v[k] = b64Value(c);
                if (v[k] < 0)
                    return std::nullopt;
            }
        }
        uint32_t w = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out += char((w >> 16) & 0xFF);
        if (pad < 2)
            out += char((w >> 8) & 0xFF);
        if (pad < 1)
            out += char(w & 0xFF);
    }
    return out;
}

std::string md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    // EVP_Digest sets len to the digest size, which is 16 for MD5, so the loop yields 32 hex
    // digits.
    EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_md5(), nullptr);
    std::string out;
    char buf[3];
    for (unsigned i = 0; i < len; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", digest[i]);
        out += buf;
    }
    return out;
}

// Each random byte becomes two hex digits, so randomHex(16) returns 32 characters.
std::string randomHex(size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    RAND_bytes(raw.data(), static_cast<int>(raw.size()));
    std::string out;
    char buf[3];
    for (unsigned char c : raw) {
        std::snprintf(buf, sizeof buf, "%02x", c);
        out += buf;
    }
    return out;
}

std::optional<Ipv4> parseIpv4(const std::string& text) {
    Ipv4 ip{};
    size_t pos = 0;
    // Each part must start with a digit and may have at most three digits and a value up to 255.
    // So "010" reads as 10, while "0001" and "300" fail.
    for (int part = 0; part < 4; ++part) {
        if (pos >= text.size() || text[pos] < '0' || text[pos] > '9')
            return std::nullopt;
        int v = 0;
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            v = v * 10 + (text[pos] - '0');
            if (++digits > 3 || v > 255)
                return std::nullopt;
            ++pos;
        }
        ip[part] = uint8_t(v);
        if (part < 3) {
            if (pos >= text.size() || text[pos] != '.')
                return std::nullopt;
            ++pos;
        }
    }
    if (pos != text.size())
        return std::nullopt;
    return ip;
}

std::string ipv4Text(const Ipv4& ip) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d.%d.%d.%d", ip[0], ip[1], ip[2], ip[3]);
    return buf;
}

std::optional<Mac> parseMac(const std::string& text) {
    // The 17 characters are six hex pairs and five colons, with pair i starting at 3*i. The last
    // pair has no colon after it to check.
    if (text.size() != 17)
        return std::nullopt;
    Mac mac{};
    for (int i = 0; i < 6; ++i) {
        int hi = hexValue(text[i * 3]);
        int lo = hexValue(text[i * 3 + 1]);
        if (hi < 0 || lo < 0 || (i < 5 && text[i * 3 + 2] != ':'))
            return std::nullopt;
        mac[i] = uint8_t(hi * 16 + lo);
    }
    return mac;
}

std::string macText(const Mac& mac) {
    char buf[18];
    std::snprintf(buf, sizeof buf, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2],
                  mac[3], mac[4], mac[5]);
    return buf;
}

std::string percentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The escape needs two characters after the '%'. A lone "%4" or a "%zz" falls through and
        // is copied unchanged.
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = hexValue(text[i + 1]);
            int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += char(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::map<std::string, std::string> parseQuery(const std::string& query) {
    std::map<std::string, std::string> out;
    size_t start = 0;
    // Using <= lets the piece after the final '&' be read. Empty pieces from "&&" or from a
    // trailing "&" are skipped, and emplace keeps the first value of a repeated name.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        std::string piece = query.substr(start, end - start);
        if (!piece.empty()) {
            size_t eq = piece.find('=');
            std::string name = percentDecode(piece.substr(0, eq));
            std::string value = eq == std::string::npos ? "" : percentDecode(piece.substr(eq + 1));
            out.emplace(name, value);
        }
        start = end + 1;
    }
    return out;
}

uint16_t getLe16(const std::vector<uint8_t>& d, size_t at) {
    return uint16_t(d[at] | (d[at + 1] << 8));
}

uint32_t getLe32(const std::vector<uint8_t>& d, size_t at) {
    return uint32_t(d[at]) | (uint32_t(d[at + 1]) << 8) | (uint32_t(d[at + 2]) << 16) |
           (uint32_t(d[at + 3]) << 24);
}

void putLe16(std::vector<uint8_t>& d, size_t at, uint16_t v) {
    d[at] = uint8_t(v & 0xFF);
    d[at + 1] = uint8_t(v >> 8);
}

void putLe32(std::vector<uint8_t>& d, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        d[at + i] = uint8_t((v >> (8 * i)) & 0xFF);
}

void putText(std::vector<uint8_t>& d, size_t at, size_t size, const std::string& text) {
    for (size_t i = 0; i < size; ++i)
        d[at + i] = i < text.size() ? uint8_t(text[i]) : 0;
}

std::string getText(const std::vector<uint8_t>& d, size_t at, size_t size) {
    std::string out;
    // Stops at the first NUL, after size bytes, or at the end of d, whichever comes first, so a
    // field that runs past the buffer is cut short.
    for (size_t i = 0; i < size && at + i < d.size() && d[at + i] != 0; ++i)
        out += char(d[at + i]);
    return out;
}

std::string entityEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '#': out += "&#35;"; break;
        case '"': out += "&quot;"; break;
        case '(': out += "&#40;"; break;
        case ')': out += "&#41;"; break;
        default: out += c;
        }
    }
    return out;
}

bool contains(const std::string& hay, const std::string& needle) {
    return hay.find(needle) != std::string::npos;
}

} // namespace sim

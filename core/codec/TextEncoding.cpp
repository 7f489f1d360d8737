/*
 * Converts between UTF-8, UTF-16LE and the device encoding. Every UTF-8 decode here goes through
 * NextCodePoint, which replaces each bad byte or sequence with U+FFFD. Because of that, length
 * counting, prefix cutting and conversion all agree on where code points begin.
 */
#include "core/codec/TextEncoding.h"

namespace {
void AppendUtf8(std::string& out, char32_t cp) {
    // Expects a valid scalar value; the four ranges give one to four bytes, so U+00E9 becomes C3
    // A9.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(std::string& out, char32_t cp) {
    auto unit = [&out](unsigned v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
    };
    // Above the BMP, U+1F600 becomes 0xF600 after the subtraction, which gives the pair D83D DE00,
    // each unit written low byte first.
    if (cp >= 0x10000) {
        cp -= 0x10000;
        unit(0xD800 + (cp >> 10));
        unit(0xDC00 + (cp & 0x3FF));
    } else {
        unit(cp);
    }
}

// Decodes one code point at s[i], advancing i; invalid input yields U+FFFD and one byte.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte give the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3
    // and 11110xxx is 4. A stray continuation byte or 0xF8 and above gives 0.
    int len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
    // A bad lead byte, or a sequence cut off by the end, consumes just one byte, so decoding
    // resumes at the next byte.
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            // This also consumes one byte only, so the non-continuation byte is read again as a
            // new lead.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    i += len;
    // Overlong forms, values past U+10FFFF and surrogates are rejected only after the whole
    // sequence is consumed: C0 80 decodes to 0, which is below 0x80, and yields one U+FFFD for
    // both bytes.
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0xFFFD;
    return cp;
}
} // namespace

std::string Utf16LeToUtf8(const unsigned char* data, size_t size) {
    std::string out;
    out.reserve(size);
    size_t i = 0;
    while (i + 1 < size) {
        char32_t u = data[i] | (data[i + 1] << 8);
        i += 2;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 < size) {
                const char32_t lo = data[i] | (data[i + 1] << 8);
                if (lo >= 0xDC00 && lo <= 0xDFFF) {
                    i += 2;
                    AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                    continue;
                }
            }
            // A high surrogate without a following low one: only the high unit is replaced, and
            // the unit after it is decoded on its own.
            u = 0xFFFD;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            u = 0xFFFD;
        }
        AppendUtf8(out, u);
    }
    if (i < size)
        AppendUtf8(out, 0xFFFD);
    return out;
}

std::string Utf8ToUtf16Le(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() * 2);
    for (size_t i = 0; i < utf8.size();)
        AppendUtf16(out, NextCodePoint(utf8, i));
    return out;
}

size_t Utf8Length(std::string_view utf8) {
    size_t n = 0;
    // Counts decode steps, so each invalid byte counts as one code point.
    for (size_t i = 0; i < utf8.size(); ++n)
        NextCodePoint(utf8, i);
    return n;
}

std::string Utf8Prefix(std::string_view utf8, size_t count) {
    size_t i = 0;
    for (size_t n = 0; n < count && i < utf8.size(); ++n)
        NextCodePoint(utf8, i);
    // Returns the original bytes rather than replacement characters, cut only at a boundary the
    // decoder stepped to.
    return std::string(utf8.substr(0, i));
}

std::string ToDeviceText(std::string_view utf8) { return std::string(utf8); }

std::string FromDeviceText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();)
        AppendUtf8(out, NextCodePoint(bytes, i));
    return out;
}

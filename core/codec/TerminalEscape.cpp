#include "core/codec/TerminalEscape.h"

#include <cstdint>
#include <cstdio>

namespace {
void AppendHex(std::string& out, unsigned char b) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02x", b);
    out += buf;
}

// Length of the valid UTF-8 sequence starting at `at` (2..4), 0 when it is not valid, or -1
// when the text ends inside a sequence that is valid so far.
int Utf8Length(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    int length;
    uint32_t min;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    uint32_t cp = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if (at + i >= text.size())
            return -1;
        const auto b = static_cast<unsigned char>(text[at + i]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    if (cp <= 0x9F)
        return 0; // a C1 control: escaped byte by byte like an invalid sequence
    return length;
}

// The code point of a valid sequence of `length` bytes at `at`.
uint32_t CodePoint(std::string_view text, size_t at, int length) {
    uint32_t cp = static_cast<unsigned char>(text[at]) & (0x7F >> length);
    for (int i = 1; i < length; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return cp;
}

// Marks and overrides that reorder what follows them: a zone name could make the next
// column, or the rest of the line, read backwards.
bool ReordersText(uint32_t cp) {
    return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}
} // namespace

size_t EscapeForTerminal(std::string_view text, TerminalLines lines, bool more, std::string& out) {
    const bool keep = lines == TerminalLines::kKeep;
    size_t at = 0;
    while (at < text.size()) {
        const auto b = static_cast<unsigned char>(text[at]);
        if (b == '\\') {
            out += "\\\\";
        } else if (b == '\n' && keep) {
            out += '\n';
        } else if (b == '\t' && keep) {
            out += '\t';
        } else if (b == '\r' && keep && at + 1 == text.size() && more) {
            return at; // perhaps the first half of CR LF
        } else if (b == '\r' && keep && at + 1 < text.size() && text[at + 1] == '\n') {
            out += "\r\n";
            ++at;
        } else if (b == '\n') {
            out += "\\n";
        } else if (b == '\r') {
            out += "\\r";
        } else if (b == '\t') {
            out += "\\t";
        } else if (b < 0x20 || b == 0x7F) {
            AppendHex(out, b);
        } else if (b < 0x80) {
            out += static_cast<char>(b);
        } else {
            const int length = Utf8Length(text, at);
            if (length < 0 && more)
                return at;
            if (length <= 0) {
                AppendHex(out, b);
            } else if (const uint32_t cp = CodePoint(text, at, length); ReordersText(cp)) {
                char buf[12];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(cp));
                out += buf;
                at += static_cast<size_t>(length) - 1;
            } else {
                out.append(text.substr(at, static_cast<size_t>(length)));
                at += static_cast<size_t>(length) - 1;
            }
        }
        ++at;
    }
    return at;
}

std::string EscapeForTerminal(std::string_view text, TerminalLines lines) {
    std::string out;
    EscapeForTerminal(text, lines, false, out);
    return out;
}

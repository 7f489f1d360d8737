/*
 * Parses INI-style language tables into the key–value map of one section. The raw bytes are
 * converted to UTF-8 when a UTF-16LE byte-order mark leads, then scanned line by line while
 * tracking whether the latest bracketed header names the wanted section. Section names and keys
 * are compared after blank trimming and ASCII lower-casing, so Find and ReadProfileString accept
 * keys in any case. ReadProfileString reads and parses the file afresh on each call.
 */
#include "core/lang/ProfileReader.h"

#include "core/codec/TextEncoding.h"

#include <fstream>
#include <iterator>

std::string_view TrimBlanks(std::string_view s) {
    // Only spaces and tabs count, so Parse must strip a trailing "\r" before trimming.
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

ProfileSection ProfileSection::Parse(std::string_view bytes, std::string_view section) {
    std::string text;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        text = Utf16LeToUtf8(reinterpret_cast<const unsigned char*>(bytes.data()) + 2,
                             bytes.size() - 2);
    } else {
        text.assign(bytes);
    }

    ProfileSection result;
    const std::string wanted = LowerAscii(TrimBlanks(section));
    bool inSection = false;
    size_t pos = 0;
    // The "<=" also handles a last line without a newline. A text ending in "\n" yields one final
    // empty line, which is skipped.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = TrimBlanks(line);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            // "[ Language ]" matches "language". A header without "]" ends the current section
            // instead of opening one.
            inSection = close != std::string_view::npos &&
                        LowerAscii(TrimBlanks(line.substr(1, close - 1))) == wanted;
            continue;
        }
        if (!inSection)
            continue;
        // The first "=" splits the line, so "A = x=y" stores key "a" with value "x=y"; lines
        // without "=" are ignored.
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        std::string key = LowerAscii(TrimBlanks(line.substr(0, eq)));
        std::string_view value = TrimBlanks(line.substr(eq + 1));
        // try_emplace leaves an earlier entry in place, which is how the first occurrence of a key
        // wins.
        result.entries_.try_emplace(std::move(key), Utf8Prefix(value, kProfileValueCap));
    }
    return result;
}

std::optional<std::string> ProfileSection::Find(std::string_view key) const {
    auto it = entries_.find(LowerAscii(TrimBlanks(key)));
    if (it == entries_.end())
        return std::nullopt;
    return it->second;
}

std::string ReadProfileString(const std::string& path, std::string_view section,
                              std::string_view key, std::string_view def) {
    std::ifstream in(path, std::ios::binary);
    // An unopenable file returns def as given, while a missing key returns def cut to
    // kProfileValueCap.
    if (!in)
        return std::string(def);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto value = ProfileSection::Parse(bytes, section).Find(key);
    return value ? *value : std::string(Utf8Prefix(def, kProfileValueCap));
}

// Reads one entry of an INI-style language table the way the wizard always has: section and key
// matched case-insensitively with blanks trimmed, value trimmed, at most 4095 characters.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

constexpr size_t kProfileValueCap = 4095;

// Parsed entries of one section; keys are stored lower-cased and trimmed. The first occurrence
// of a key wins.
class ProfileSection {
public:
    // Parses the text of a table file: UTF-16LE when it starts with the BOM FF FE, else UTF-8.
    static ProfileSection Parse(std::string_view fileBytes, std::string_view section);

    std::optional<std::string> Find(std::string_view key) const;
    size_t size() const { return entries_.size(); }

private:
    std::unordered_map<std::string, std::string> entries_;
};

// Reads `key` from `section` of the file at `path`; returns `def` when the file or the key is
// missing. A key present with an empty value gives an empty string.
std::string ReadProfileString(const std::string& path, std::string_view section,
                              std::string_view key, std::string_view def);

// ASCII blank trimming and lower-casing shared by the reader's callers.
std::string_view TrimBlanks(std::string_view s);
std::string LowerAscii(std::string_view s);

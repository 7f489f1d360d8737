// Reads the replies of the recorder's configuration requests: text lines separated by "\r\n",
// either name=value entries or plain list lines.
//
// An entry's name runs to the first "=" of its line (case-sensitive, not trimmed); its value is
// the rest of the line, further "=" included. Lines without "=" and empty lines are no entries.
// A new split replaces the entries of the previous one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class ReplyParser {
public:
    ReplyParser() = default;
    explicit ReplyParser(std::string_view text) : text_(text) {}

    // Replaces the text; the entries stay until the next split.
    void Load(std::string_view text) { text_ = text; }
    const std::string& Text() const { return text_; }

    // Splits the text at `separator` into name=value entries. Returns their number, or -1 for
    // an empty text (which leaves no entries).
    int SplitPairs(std::string_view separator);
    // Stores every non-empty piece between separators as an entry with an empty name. Returns
    // the number of pieces, or -1 for an empty text.
    int SplitLines(std::string_view separator);

    // Value of the first entry named exactly `name`; empty when there is none.
    std::string Value(std::string_view name) const;
    // Value of the entry at `index`; empty when out of range.
    std::string ValueAt(int index) const;
    // The value read as the C library's atoi reads a number: 0 when missing or not a number.
    int Number(std::string_view name) const { return ParseNumber(Value(name)); }
    int Count() const { return static_cast<int>(entries_.size()); }

    // Optional blanks, an optional sign, then leading decimal digits; 0 when there are none.
    // Values beyond the int range are clamped rather than overflowing.
    static int ParseNumber(std::string_view text);

private:
    struct Entry {
        std::string name;
        std::string value;
    };
    template <typename Fn> void ForEachPiece(std::string_view separator, Fn fn) const;

    std::string text_;
    std::vector<Entry> entries_;
};

/*
 * Implements ReplyParser's splitting and lookups: both splits walk the text through ForEachPiece
 * and rebuild entries_ from scratch, and Value, ValueAt and Number read only those entries, so a
 * lookup before any split finds nothing.
 */
#include "core/net/ReplyParser.h"

#include <climits>

template <typename Fn> void ReplyParser::ForEachPiece(std::string_view separator, Fn fn) const {
    const std::string_view text = text_;
    if (separator.empty()) { // nothing to split at: the whole text is one piece
        fn(text);
        return;
    }
    size_t start = 0;
    // Looping while start equals the size yields a final empty piece after a trailing separator:
    // "a=1\r\n" gives "a=1" and then "", which both splits drop.
    while (start <= text.size()) {
        const size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            fn(text.substr(start));
            break;
        }
        fn(text.substr(start, end - start));
        start = end + separator.size();
    }
}

int ReplyParser::SplitPairs(std::string_view separator) {
    entries_.clear();
    if (text_.empty())
        return -1;
    ForEachPiece(separator, [this](std::string_view line) {
        const size_t eq = line.find('=');
        if (eq != std::string_view::npos)
            entries_.push_back({std::string(line.substr(0, eq)), std::string(line.substr(eq + 1))});
    });
    return Count();
}

int ReplyParser::SplitLines(std::string_view separator) {
    entries_.clear();
    if (text_.empty())
        return -1;
    ForEachPiece(separator, [this](std::string_view line) {
        if (!line.empty())
            entries_.push_back({std::string(), std::string(line)});
    });
    return Count();
}

std::string ReplyParser::Value(std::string_view name) const {
    for (const Entry& entry : entries_)
        if (entry.name == name)
            return entry.value;
    return {};
}

std::string ReplyParser::ValueAt(int index) const {
    if (index < 0 || index >= Count())
        return {};
    return entries_[static_cast<size_t>(index)].value;
}

int ReplyParser::ParseNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamping at INT_MAX + 1 keeps long digit runs from overflowing and lets "-2147483648"
        // come back exact, while "2147483648" becomes INT_MAX and "-99999999999" becomes INT_MIN.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(-value);
    return static_cast<int>(value > INT_MAX ? INT_MAX : value);
}

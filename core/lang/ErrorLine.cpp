/*
 * Joins a language's error word to a message and ends field labels the way a sample label is
 * ended. The choice between ": ", a blank before the colon, or the full-width colon rests on the
 * last visible character. Trailing blanks and tabs are trimmed first, so "Erreur :" and "Error"
 * are judged by their last character.
 */
#include "core/lang/ErrorLine.h"

namespace {
constexpr std::string_view kFullWidthColon = "\xEF\xBC\x9A"; // U+FF1A

// The code point of the last UTF-8 character of `s` (0 when `s` is empty or malformed there).
char32_t LastCodePoint(std::string_view s) {
    // Steps back over continuation bytes (10xxxxxx) to the lead byte; when nothing but
    // continuation bytes remains, or s is empty, there is no lead and 0 is returned.
    size_t start = s.size();
    while (start > 0 && (static_cast<unsigned char>(s[start - 1]) & 0xC0) == 0x80)
        --start;
    if (start == 0)
        return 0;
    --start;
    const auto lead = static_cast<unsigned char>(s[start]);
    const size_t length = s.size() - start;
    if (lead < 0x80)
        return length == 1 ? lead : 0;
    // The lead byte's top bits give the sequence length, and it must equal the bytes actually
    // present at the end, so a truncated or overlong tail gives 0.
    const int expected = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (expected == 0 || length != static_cast<size_t>(expected))
        return 0;
    // The lead keeps 7 - expected payload bits and each continuation byte adds six: for E3 82 A2,
    // 0xE3 & 0x0F = 3, then (3 << 6 | 2) << 6 | 0x22 = 0x30A2.
    char32_t cp = lead & (0x7F >> expected);
    for (size_t i = start + 1; i < s.size(); ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return cp;
}

bool IsCjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
}
} // namespace

std::string ErrorLine(std::string_view errorWord, std::string_view message) {
    while (!errorWord.empty() && (errorWord.back() == ' ' || errorWord.back() == '\t'))
        errorWord.remove_suffix(1);
    std::string out(errorWord);
    if (errorWord.empty())
        return std::string(message);
    // "Fehler:" gets only a blank; "エラー" ends in a CJK code point and gets '：' with nothing after;
    // "Error" gets ": "; a word already ending in '：' gets nothing.
    if (errorWord.back() == ':')
        out += ' ';
    else if (IsCjk(LastCodePoint(errorWord)) && !errorWord.ends_with(kFullWidthColon))
        out += kFullWidthColon;
    else if (!errorWord.ends_with(kFullWidthColon))
        out += ": ";
    out += message;
    return out;
}

std::string LabelLike(std::string_view label, std::string_view sample) {
    const auto trim = [](std::string_view& s) {
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
            s.remove_suffix(1);
    };
    trim(label);
    trim(sample);
    std::string out(label);
    if (label.empty() || label.back() == ':' || label.ends_with(kFullWidthColon))
        return out;
    if (sample.ends_with(kFullWidthColon))
        return out + std::string(kFullWidthColon);
    if (!sample.ends_with(':'))
        return out;
    sample.remove_suffix(1);
    // French sets a (no-break) blank before the colon.
    if (sample.ends_with(' '))
        return out + " :";
    if (sample.ends_with("\xC2\xA0"))
        return out + "\xC2\xA0:";
    return out + ":";
}

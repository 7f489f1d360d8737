/*
 * Checks an e-mail address by shape only: a local part of dot-separated words or quoted strings,
 * one "@", and a domain that holds at least one dot. Both sides refuse control characters, blank,
 * DEL and the special characters, while bytes of UTF-8 text pass.
 */
#include "core/setup/EmailRule.h"

namespace {
bool IsSpecial(unsigned char c) {
    switch (c) {
    case '(': case ')': case '<': case '>': case '@': case ',': case ';': case ':':
    case '\\': case '"': case '[': case ']':
        return true;
    default:
        return false;
    }
}

// Control characters, blank and DEL never pass; bytes of UTF-8 text (>= 0x80) do.
bool IsVisible(unsigned char c) { return c >= 0x21 && c != 0x7F; }
} // namespace

bool IsAcceptableEmail(std::string_view email) {
    size_t i = 0;
    const size_t n = email.size();
    // Local part.
    bool atStartOfWord = true; // at the start, or right after a dot
    while (i < n && email[i] != '@') {
        const auto c = static_cast<unsigned char>(email[i]);
        if (c == '"') {
            if (!atStartOfWord)
                return false;
            ++i;
            bool closed = false;
            while (i < n) {
                const auto q = static_cast<unsigned char>(email[i]);
                // Inside quotes only a backslash followed by a blank is an escape, and both are
                // skipped; any other backslash is an ordinary visible character.
                if (q == '\\' && i + 1 < n && email[i + 1] == ' ') {
                    i += 2;
                    continue;
                }
                if (q == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                if (!IsVisible(q))
                    return false;
                ++i;
            }
            if (!closed || i >= n || (email[i] != '.' && email[i] != '@'))
                return false;
            atStartOfWord = false;
            continue;
        }
        if (!IsVisible(c) || IsSpecial(c))
            return false;
        atStartOfWord = c == '.';
        ++i;
    }
    // Refuses an empty local part, a missing "@" and a local part that ends in a dot.
    if (i == 0 || i >= n || email[i - 1] == '.')
        return false;
    // Domain.
    const std::string_view domain = email.substr(i + 1);
    if (domain.empty() || domain.front() == '.')
        return false;
    bool dot = false;
    for (size_t k = 0; k < domain.size(); ++k) {
        const auto c = static_cast<unsigned char>(domain[k]);
        if (!IsVisible(c) || IsSpecial(c))
            return false;
        if (c == '.') {
            // Two dots in a row fail; a second "@" has already failed above as a special
            // character.
            if (k > 0 && domain[k - 1] == '.')
                return false;
            dot = true;
        }
    }
    return dot;
}

// The challenges of a WWW-Authenticate value, read as servers write them: one or more
// "Scheme name=value, name="quoted, value", ..." groups separated by commas, blanks optional
// around "=" and ",", names in any letter case, quoted values with backslash escapes.
//
// Bytes -> structs only; no judgement about what a scheme's parameters mean.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct AuthChallenge {
    std::string scheme; // as written
    // Parameters in order; names lower-cased, values unquoted and unescaped. A token68 form
    // ("Basic dXNlcg==") or a name without "=" is kept as a name with an empty value.
    std::vector<std::pair<std::string, std::string>> params;

    bool IsScheme(std::string_view name) const; // letter case ignored
    // The first value of `name` (lower case), nullopt when absent.
    std::optional<std::string> Param(std::string_view name) const;
};

// Parses a whole header value. Malformed input (an unterminated quote, a stray character)
// ends the parse there: the challenges complete before it are returned, the one it broke
// is dropped. Never reads past `value`.
std::vector<AuthChallenge> ParseAuthChallenges(std::string_view value);

// Parses only a parameter list (what follows the scheme and its blank). Nullopt when it is
// malformed.
std::optional<AuthChallenge> ParseAuthParams(std::string_view params);

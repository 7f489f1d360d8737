/*
 * Tokenizes an HTTP WWW-Authenticate value into challenges. A Lexer cursor walks the string, and
 * ParseAuthChallenges reads a scheme token for each challenge. It then tries a token68 credential
 * and otherwise hands the rest to ReadParams, which collects name=value pairs until it meets a
 * token with no "=", the next scheme. ParseAuthParams runs ReadParams alone for a bare parameter
 * list. Parameter names are lower-cased as they are stored, so Param compares them exactly.
 */
#include "core/net/AuthChallenge.h"

#include <cctype>
#include <cstring>

namespace {
bool IsTokenChar(char c) {
    const auto b = static_cast<unsigned char>(c);
    // The b != 0 test is needed because strchr also matches the string's terminating NUL, which
    // would otherwise make '\0' a token character.
    return std::isalnum(b) || (b != 0 && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr);
}

bool IsToken68Char(char c) {
    const auto b = static_cast<unsigned char>(c);
    return std::isalnum(b) || (b != 0 && std::strchr("-._~+/", c) != nullptr);
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // std::tolower gets an unsigned char value so that bytes above 0x7F stay defined behaviour.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A cursor over the header value; every read checks the end.
class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}
    bool AtEnd() const { return at_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
    void Skip() { ++at_; }
    size_t Position() const { return at_; }
    void Rewind(size_t at) { at_ = at; }

    void SkipBlanks() {
        while (!AtEnd() && (text_[at_] == ' ' || text_[at_] == '\t'))
            ++at_;
    }
    void SkipBlanksAndCommas() {
        while (!AtEnd() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == ','))
            ++at_;
    }
    std::string_view Token() {
        const size_t start = at_;
        while (!AtEnd() && IsTokenChar(text_[at_]))
            ++at_;
        return text_.substr(start, at_ - start);
    }
    // A token68 that fills the rest of its list element ("dXNlcg==" then "," or the end).
    bool Token68(std::string& out) {
        const size_t start = at_;
        size_t end = start;
        while (end < text_.size() && IsToken68Char(text_[end]))
            ++end;
        if (end == start)
            return false;
        // "=" padding is only taken after at least one token68 character, so a lone "=" is never a
        // token68.
        while (end < text_.size() && text_[end] == '=')
            ++end;
        size_t after = end;
        while (after < text_.size() && (text_[after] == ' ' || text_[after] == '\t'))
            ++after;
        // Anything but a comma or the end after the padding rejects the form without moving the
        // cursor. For example, realm="x" scans as "realm=" followed by a quote, so the caller
        // reads it as a parameter instead.
        if (after < text_.size() && text_[after] != ',')
            return false;
        out = std::string(text_.substr(start, end - start));
        at_ = end;
        return true;
    }
    // A quoted string, the opening quote under the cursor. False when it does not end or
    // holds a control character (other than a tab).
    bool Quoted(std::string& out) {
        ++at_;
        while (!AtEnd()) {
            // The cursor advances before the checks, so a closing quote leaves it just past the
            // string.
            char c = text_[at_++];
            if (c == '"')
                return true;
            if (c == '\\') {
                if (AtEnd())
                    return false;
                // The escaped character is taken literally but is still checked for control
                // characters below.
                c = text_[at_++];
            }
            const auto b = static_cast<unsigned char>(c);
            if ((b < 0x20 && c != '\t') || b == 0x7f)
                return false;
            out += c;
        }
        return false;
    }

private:
    std::string_view text_;
    size_t at_ = 0;
};

// Reads "name=value" elements into `c` until the end or a token that is not followed by "="
// (the next challenge's scheme, left under the cursor). False when malformed.
bool ReadParams(Lexer& lx, AuthChallenge& c) {
    for (;;) {
        lx.SkipBlanksAndCommas();
        if (lx.AtEnd())
            return true;
        const size_t start = lx.Position();
        const std::string_view name = lx.Token();
        if (name.empty())
            return false; // a stray character
        lx.SkipBlanks();
        // Rewinding to the token's start leaves a following scheme, as in ", Digest nonce=x", for
        // ParseAuthChallenges to read next.
        if (lx.Peek() != '=') {
            lx.Rewind(start);
            return true;
        }
        lx.Skip();
        lx.SkipBlanks();
        std::string value;
        if (lx.Peek() == '"') {
            if (!lx.Quoted(value))
                return false;
        } else {
            // An unquoted value is a token and may be empty: "a=,b=1" stores a with an empty
            // value, then b with "1".
            value = std::string(lx.Token());
        }
        c.params.emplace_back(Lower(name), std::move(value));
    }
}
} // namespace

bool AuthChallenge::IsScheme(std::string_view name) const { return Lower(scheme) == Lower(name); }

std::optional<std::string> AuthChallenge::Param(std::string_view name) const {
    // Names were lower-cased when stored, so a mixed-case name passed here never matches.
    for (const auto& [n, v] : params)
        if (n == name)
            return v;
    return std::nullopt;
}

std::vector<AuthChallenge> ParseAuthChallenges(std::string_view value) {
    std::vector<AuthChallenge> out;
    Lexer lx(value);
    for (;;) {
        lx.SkipBlanksAndCommas();
        if (lx.AtEnd())
            break;
        AuthChallenge c;
        c.scheme = std::string(lx.Token());
        // A character that cannot start a token stops the parse, keeping the challenges already
        // complete.
        if (c.scheme.empty())
            break;
        const size_t afterScheme = lx.Position();
        lx.SkipBlanks();
        std::string token68;
        // The token68 form is tried only when a blank followed the scheme, and a malformed
        // parameter list drops this challenge and all after it. Trace: Basic realm="a", Digest
        // nonce=x gives Basic with realm=a, then Digest with nonce=x, because ReadParams rewinds
        // onto "Digest".
        if (lx.Position() > afterScheme && lx.Token68(token68))
            c.params.emplace_back(std::move(token68), "");
        else if (!ReadParams(lx, c))
            break;
        out.push_back(std::move(c));
    }
    return out;
}

std::optional<AuthChallenge> ParseAuthParams(std::string_view params) {
    Lexer lx(params);
    AuthChallenge c;
    if (!ReadParams(lx, c))
        return std::nullopt;
    return c;
}

/*
 * Checks HTTP Basic and Digest credentials and issues the matching 401 challenges. challenge makes
 * a fresh random nonce for each Digest 401, records it in lastNc_ with count 0, and keeps at most
 * kMaxNonces of them in order_. check picks a path by the Authorization scheme. checkDigest parses
 * the answer with parseAuthParams, validates nonce, count, user, realm, uri and algorithm, and
 * recomputes the response with OpenSSL; only then does it raise the nonce's stored count. mu_
 * guards lastNc_ and order_ across concurrent requests.
 */
#include "HttpAuth.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace sim {

namespace {
// Nonces kept for answers; once more are issued the oldest is forgotten, and a late answer to it
// is refused as an unknown nonce.
constexpr size_t kMaxNonces = 256;

std::string lower(std::string text) {
    for (auto& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The OpenSSL digest an algorithm token names, and whether it is the -sess form; null digest
// for a token we cannot compute.
const EVP_MD* digestFor(const std::string& token, bool& session) {
    std::string name = lower(token);
    // Example: "SHA-256-sess" gives session true and name "sha-256"; a bare "-sess" is not taken
    // as a session form and yields no digest.
    session = name.size() > 5 && name.compare(name.size() - 5, 5, "-sess") == 0;
    if (session)
        name.resize(name.size() - 5);
    if (name == "md5")
        return EVP_md5();
    if (name == "sha-256")
        return EVP_sha256();
    if (name == "sha-512-256")
        return EVP_sha512_256();
    return nullptr;
}

// Lower-case hex of the digest, two characters per byte, e.g. 32 characters for MD5.
std::string hexDigest(const EVP_MD* md, const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &len, md, nullptr);
    std::string out;
    char buf[3];
    for (unsigned i = 0; i < len; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", digest[i]);
        out += buf;
    }
    return out;
}
} // namespace

// Example: username="a\"b", nc=00000001 gives username a"b and nc 00000001. A later duplicate name
// does not replace the first, and text with no further '=' ends the parse.
std::map<std::string, std::string> parseAuthParams(const std::string& text) {
    std::map<std::string, std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == ','))
            ++i;
        size_t eq = text.find('=', i);
        if (eq == std::string::npos)
            break;
        std::string name = text.substr(i, eq - i);
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        i = eq + 1;
        std::string value;
        // A quoted value runs to the next unescaped quote, a backslash keeping the character after
        // it. An unquoted one runs to the next comma, with trailing blanks dropped.
        if (i < text.size() && text[i] == '"') {
            ++i;
            while (i < text.size() && text[i] != '"') {
                if (text[i] == '\\' && i + 1 < text.size())
                    ++i;
                value += text[i++];
            }
            ++i; // closing quote
        } else {
            while (i < text.size() && text[i] != ',')
                value += text[i++];
            while (!value.empty() && value.back() == ' ')
                value.pop_back();
        }
        out.emplace(name, value);
    }
    return out;
}

HttpReply HttpAuth::challenge(AuthMode kind, const std::string& realm) {
    HttpReply r;
    r.status = 401;
    r.body = "401 Unauthorized\r\n";
    if (kind == AuthMode::Digest) {
        std::string nonce = randomHex(16);
        {
            std::lock_guard<std::mutex> lock(mu_);
            // Count 0 means the first accepted answer must carry nc 00000001 or higher.
            lastNc_[nonce] = 0;
            order_.push_back(nonce);
            while (order_.size() > kMaxNonces) {
                lastNc_.erase(order_.front());
                order_.pop_front();
            }
        }
        // Values without blanks: the wizard splits the challenge at every blank.
        for (const std::string& algorithm : algorithms_)
            r.headers.push_back(
                {"WWW-Authenticate", "Digest realm=\"" + realm + "\", nonce=\"" + nonce +
                                         "\", qop=\"auth\", algorithm=" + algorithm});
    } else {
        r.headers.push_back({"WWW-Authenticate", "Basic realm=\"" + realm + "\""});
    }
    return r;
}

HttpAuth::Result HttpAuth::check(AuthMode mode, const std::string& realm, const std::string& user,
                                 const std::string& password, const std::string& method,
                                 const std::string& target, const std::string& authorization) {
    Result res;
    if (mode == AuthMode::None) {
        res.ok = true;
        res.how = "none";
        return res;
    }
    // The scheme is the text before the first blank, compared case-insensitively; without a blank
    // there are no parameters.
    size_t sp = authorization.find(' ');
    std::string scheme = authorization.substr(0, sp);
    std::string rest = sp == std::string::npos ? "" : authorization.substr(sp + 1);
    for (auto& c : scheme)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (scheme == "digest")
        return checkDigest(mode, realm, user, password, method, target, rest);
    if (scheme == "basic" && mode == AuthMode::Basic) {
        auto decoded = base64Decode(rest);
        if (decoded && *decoded == user + ":" + password) {
            res.ok = true;
            res.how = "basic";
            return res;
        }
        res.how = "basic refused: wrong credentials";
    } else if (authorization.empty()) {
        res.how = "missing";
    } else {
        res.how = scheme + " refused: scheme not accepted";
    }
    // A refusal in Basic mode sends a Basic challenge; in Digest mode it sends a fresh Digest
    // challenge.
    res.deny = challenge(mode, realm);
    return res;
}

HttpAuth::Result HttpAuth::checkDigest(AuthMode mode, const std::string& realm,
                                       const std::string& user, const std::string& password,
                                       const std::string& method, const std::string& target,
                                       const std::string& params) {
    Result res;
    auto p = parseAuthParams(params);
    auto val = [&](const char* k) {
        auto it = p.find(k);
        return it == p.end() ? std::string() : it->second;
    };
    std::string nc = val("nc");
    std::string why;
    long long count = -1;
    bool known = false;
    {
        std::lock_guard<std::mutex> lock(mu_);
        auto it = lastNc_.find(val("nonce"));
        known = it != lastNc_.end();
        // Checks run in order and only the first failure is kept as the reason. nc must be exactly
        // eight decimal digits, so "00000002" counts as 2, and it must exceed the stored count, so
        // replaying an accepted answer fails.
        bool digits = nc.size() == 8;
        for (char c : nc)
            digits = digits && c >= '0' && c <= '9';
        if (!digits)
            why = "nc \"" + nc + "\" is not 8 decimal digits";
        else
            count = std::stoll(nc);
        if (why.empty() && !known)
            why = "unknown nonce";
        if (why.empty() && count <= it->second)
            why = "nc " + nc + " not above the last count";
        if (why.empty() && val("username") != user)
            why = "wrong user name";
        if (why.empty() && val("realm") != realm)
            why = "wrong realm";
        // The HTTP library hands header values over %XX-decoded; the client hashed the uri as
        // it wrote it, which is the request target as sent.
        if (why.empty() && val("uri") != target && val("uri") != percentDecode(target))
            why = "uri \"" + val("uri") + "\" is not the request target";
        // The answer names the challenge it answers by its token, as the device wrote it; none
        // means MD5.
        const std::string algorithm = val("algorithm").empty() ? "MD5" : val("algorithm");
        bool session = false;
        const EVP_MD* md = digestFor(algorithm, session);
        // The token must equal an offered one exactly, so "md5" does not match an offered "MD5",
        // although digestFor would accept either case.
        if (why.empty() &&
            std::find(algorithms_.begin(), algorithms_.end(), algorithm) == algorithms_.end())
            why = algorithms_ == std::vector<std::string>{"MD5"}
                      ? std::string("algorithm not MD5")
                      : "algorithm " + algorithm + " not offered";
        if (why.empty() && !md)
            why = "algorithm " + algorithm + " cannot be checked here";
        if (why.empty()) {
            // Recomputes the qop=auth answer. HA1 = H(user:realm:password), or H(HA1:nonce:cnonce)
            // for -sess; HA2 = H(method:target) using the request target; response =
            // H(HA1:nonce:nc:cnonce:qop:HA2).
            std::string ha1 = hexDigest(md, user + ":" + realm + ":" + password);
            if (session)
                ha1 = hexDigest(md, ha1 + ":" + val("nonce") + ":" + val("cnonce"));
            std::string ha2 = hexDigest(md, method + ":" + target);
            std::string expect = hexDigest(md, ha1 + ":" + val("nonce") + ":" + nc + ":" +
                                                   val("cnonce") + ":" + val("qop") + ":" + ha2);
            if (expect != val("response"))
                why = "wrong response";
        }
        // The count advances only for a fully valid answer, so a refused one does not use up a
        // count.
        if (why.empty())
            it->second = count;
    }
    if (why.empty()) {
        res.ok = true;
        res.how = "digest nc=" + nc;
        return res;
    }
    res.how = "digest refused: " + why;
    // A refused Digest answer in Basic mode is met with a Digest challenge, since the client
    // already answers in Digest.
    res.deny = challenge(mode == AuthMode::Basic ? AuthMode::Digest : mode, realm);
    return res;
}

} // namespace sim

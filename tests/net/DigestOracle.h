// The server side of a Digest check for tests, computed with OpenSSL's digests so that a fault
// in our own hashes or header building cannot hide behind itself.
#pragma once

#include <map>
#include <string>
#include <utility>

// Parameters of an "Authorization: Digest a="x",b=y" value (quotes removed, backslash escapes
// undone).
std::map<std::string, std::string> ParseDigestAuthorization(const std::string& value);

// What the server put in its challenge and expects back.
struct DigestServerSide {
    DigestServerSide(std::string r, std::string n, std::string o = "", bool sess = false,
                     std::string alg = "")
        : realm(std::move(r)), nonce(std::move(n)), opaque(std::move(o)), session(sess),
          algorithm(std::move(alg)) {}
    std::string realm;
    std::string nonce;
    std::string opaque;       // must come back unchanged; empty: must not come back
    bool session = false;     // the -sess form (also when `algorithm` ends in -sess)
    std::string algorithm;    // the value expected back, empty: "MD5"; names the hash
    bool userhash = false;    // the user name must come back as H(user:realm)
};

// The hash an algorithm token names (MD5, SHA-256, SHA-512-256, any letter case, -sess
// ignored) as lower-case hexadecimal, computed by OpenSSL; empty for an unknown token.
std::string OracleDigestHex(const std::string& algorithm, const std::string& data);

// True when `authorization` answers the challenge for this user, password, method and target
// with qop "auth", the algorithm, the opaque value and the user name form expected.
bool DigestAnswerIsRight(const std::string& authorization, const std::string& user,
                         const std::string& password, const DigestServerSide& server,
                         const std::string& method, const std::string& target);
// The recorder's check: realm, nonce and the qop form of the response (RFC 2617) with the qop
// that was sent.
bool DigestAnswerIsRight(const std::string& authorization, const std::string& user,
                         const std::string& password, const std::string& realm,
                         const std::string& nonce, const std::string& method,
                         const std::string& target);

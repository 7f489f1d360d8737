// HTTP Digest authentication state of one HTTP client: the values of the last challenge, the
// client nonce and the nonce count, and the Authorization header line built from them.
//
// Challenges are read as servers write them (see AuthChallenge): any letter case of names,
// blanks or none after commas, quoted values with commas and escaped quotes. Each challenge
// stands alone: it replaces every value of the one before. What is answered:
//  - algorithm MD5 (also when none is named), SHA-256 or SHA-512-256, each also in its "-sess"
//    form, the token in any letter case; any other is refused;
//  - qop absent, or a list that offers "auth" (chosen); a list without "auth" is refused;
//  - opaque is echoed; stale=true is reported (Stale) so the client can retry with the new
//    nonce;
//  - userhash=true: the user name is sent as H(user:realm) and the answer carries
//    userhash=true; HA1 still hashes the plain name.
// A refused challenge builds no header until an answerable one arrives; Refusal says why.
//
// H is the hash the algorithm names, written as lower-case hexadecimal. The response is the
// form with quality of protection,
//   H(HA1:nonce:nc:cnonce:qop:HA2), HA1 = H(user:realm:password), HA2 = H(method:uri),
// (-sess: HA1 = H(H(user:realm:password):nonce:cnonce)), used also when the challenge named no
// qop. The nonce count is written in decimal with eight digits ("00000010" for the tenth
// header), which is what the recorders check. For the recorder's challenge
// (realm, nonce, qop="auth", algorithm=MD5) the header line is exactly
//   Authorization: Digest username="u",realm="r",nonce="n",uri="/x",cnonce="c",nc=00000001,
//   algorithm=MD5,response="…",qop="auth"
// and an opaque value follows as ,opaque="…", then ,userhash=true when it applies. Other
// algorithms give the same line with the server's token after algorithm=.
//
// Bounds: a challenge is read up to kChallengeLimit bytes; each hash input and the header line
// without the request target stay within kFieldLimit, the target within kTargetLimit. When one
// does not, no header is built. Not thread-safe: it belongs to one HttpGet.
#pragma once

#include "core/net/AuthChallenge.h"
#include "core/platform/RandomSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class DigestAuth {
public:
    static constexpr size_t kChallengeLimit = 4096;
    static constexpr size_t kFieldLimit = 8192;
    static constexpr size_t kTargetLimit = 4096;
    static constexpr size_t kClientNonceLimit = 256;

    // Digest of a text as lower-case hexadecimal digits.
    using HashFunction = std::string (*)(std::string_view);

    // `random` (not owned, may be null for the system's source) draws the client nonce; it
    // must outlive this object.
    explicit DigestAuth(RandomSource* random = nullptr);

    // Whether a parsed Digest challenge can be answered; `why` gets the reason when not.
    static bool CanAnswer(const AuthChallenge& challenge, std::string* why = nullptr);

    // Takes a Digest challenge's parameters: every value is replaced, a new client nonce is
    // made and the nonce count restarts. False when it is refused (see above).
    bool Take(const AuthChallenge& challenge);
    // The same from the text after "Digest "; a text over kChallengeLimit bytes or malformed
    // is refused.
    bool ParseChallenge(std::string_view text);

    // 32 characters from 0-9 and a-z, drawn from the random source.
    std::string MakeClientNonce();
    // Replaces the client nonce that Take made, so that an exchange written down elsewhere
    // (with its own client nonce) can be answered byte for byte; the nonce count is kept. False,
    // and no change, for an empty value, one over kClientNonceLimit bytes, or one with a blank,
    // quote, backslash, control or non-ASCII byte.
    bool SetClientNonce(std::string_view nonce);

    // Advances the nonce count and builds the whole line (one line, no CRLF). `uri` is the
    // request target exactly as sent. Texts are hashed in the device encoding. False, with
    // `out` untouched, when the challenge was refused, a bound is exceeded or the line would
    // carry a control character (it must not split the request's header block).
    bool BuildAuthorization(std::string& out, std::string_view user, std::string_view password,
                            std::string_view method, std::string_view uri);

    const std::string& Realm() const { return realm_; }
    const std::string& Nonce() const { return nonce_; }
    const std::string& Qop() const { return qop_; }
    const std::string& Algorithm() const { return algorithm_; } // as the server wrote it
    const std::string& Opaque() const { return opaque_; }
    bool Stale() const { return stale_; }
    bool Userhash() const { return userhash_; }
    const std::string& Refusal() const { return refusal_; } // empty when answerable
    const std::string& ClientNonce() const { return clientNonce_; }
    const std::string& NonceCountText() const { return nonceCountText_; }
    uint32_t NonceCount() const { return nonceCount_; }

private:
    std::string realm_;
    std::string nonce_;
    std::string qop_;
    std::string algorithm_;
    std::string opaque_;
    bool hasOpaque_ = false;
    HashFunction hash_ = nullptr;
    bool session_ = false; // one of the -sess algorithms
    bool userhash_ = false;
    bool stale_ = false;
    std::string refusal_;
    std::string nonceCountText_;
    std::string clientNonce_;
    uint32_t nonceCount_ = 0;

    std::unique_ptr<RandomSource> ownRandom_;
    RandomSource* random_;
};

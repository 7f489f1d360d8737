// HTTP Digest authentication state of one HTTP client: the values of the last challenge, the
// client nonce and the nonce count, and the Authorization header line built from them.
//
// The response is the MD5 form with quality of protection,
//   MD5(HA1:nonce:nc:cnonce:qop:HA2), HA1 = MD5(user:realm:password), HA2 = MD5(method:uri),
// used whatever qop the challenge named (also none). The nonce count is written in decimal with
// eight digits ("00000010" for the tenth header), which is what the recorders check.
//
// Bounds: user:realm:password and the response input must each fit 255 bytes, and the header
// line without the request target 399 characters; when one does not, no header is built. The
// request target is ours and the device needs it whole, so it only has to stay within 4096
// bytes (an add-camera target alone passes 170). Not thread-safe: it belongs to one HttpGet.
#pragma once

#include "core/platform/RandomSource.h"
#include "core/platform/SecondsClock.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class DigestAuth {
public:
    static constexpr size_t kHashInputLimit = 255;
    static constexpr size_t kHeaderLimit = 399; // not counting the request target
    static constexpr size_t kTargetLimit = 4096;

    // The clock seeds the client nonce; `random` (not owned, may be null for the default
    // generator) draws its characters. Both must outlive this object.
    explicit DigestAuth(const SecondsClock& clock = SecondsClock::System(),
                        RandomSource* random = nullptr);

    // Takes a challenge: the WWW-Authenticate value after "Digest ". Tokens are cut at every
    // single space; in each, the name runs to the first "=" and the value follows with every
    // double quote and comma removed. "realm", "nonce", "qop" and "algorithm" (case-sensitive)
    // replace the stored values; names the challenge omits keep their old values. Then a new
    // lower-cased client nonce is made and the nonce count restarts at 0. Always true.
    bool ParseChallenge(std::string_view text);

    // 32 characters drawn from "0-9a-zA-Z0-9" (82 characters, digits twice) after seeding the
    // random source with the current second: two nonces made within one second are equal.
    std::string MakeClientNonce();

    // Advances the nonce count and builds the whole line
    //   Authorization: Digest username="u",realm="r",nonce="n",uri="/x",cnonce="c",nc=00000001,
    //   algorithm=MD5,response="…",qop="auth"
    // (one line, no CRLF). `uri` is the request target exactly as sent. Texts are hashed in the
    // device encoding. False, with `out` untouched, when a bound is exceeded or the line would
    // carry a control character (it must not split the request's header block).
    bool BuildAuthorization(std::string& out, std::string_view user, std::string_view password,
                            std::string_view method, std::string_view uri);

    const std::string& Realm() const { return realm_; }
    const std::string& Nonce() const { return nonce_; }
    const std::string& Qop() const { return qop_; }
    const std::string& Algorithm() const { return algorithm_; }
    const std::string& ClientNonce() const { return clientNonce_; }
    const std::string& NonceCountText() const { return nonceCountText_; }
    uint32_t NonceCount() const { return nonceCount_; }

private:
    std::string realm_;
    std::string nonce_;
    std::string qop_;
    std::string algorithm_;
    std::string nonceCountText_;
    std::string clientNonce_;
    uint32_t nonceCount_ = 0;

    const SecondsClock& clock_;
    std::unique_ptr<RandomSource> ownRandom_;
    RandomSource* random_;
};

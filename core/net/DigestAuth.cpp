/*
 * Answers HTTP Digest challenges. Take, or ParseChallenge, which parses the text first, checks a
 * challenge with CanAnswer and stores every parameter. It also makes a new client nonce and
 * restarts the count. BuildAuthorization then hashes user, realm, password, method and URI with
 * the stored hash function and formats the header line. A refusal recorded by Take blocks every
 * build until an answerable challenge is taken. The helpers in the anonymous namespace pick the
 * algorithm, test the qop list and quote values.
 */
#include "core/net/DigestAuth.h"

#include "core/codec/Md5.h"
#include "core/codec/Sha256.h"
#include "core/codec/Sha512.h"
#include "core/codec/TextEncoding.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <initializer_list>

namespace {
// Joins parts with ":" into one hash input; false when the result would pass the limit.
bool JoinHashInput(std::string& out, std::initializer_list<std::string_view> parts) {
    // `out` is cleared so one string can be reused for each hash input. The limit is checked on
    // the joined result: {"u","r","p"} gives "u:r:p", 5 bytes.
    out.clear();
    bool first = true;
    for (std::string_view part : parts) {
        if (!first)
            out += ':';
        out += part;
        first = false;
    }
    return out.size() <= DigestAuth::kFieldLimit;
}

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        // Only C0 controls and DEL match; bytes from 0x80 up pass.
        return b < 0x20 || b == 0x7f;
    });
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first, so std::equal never reads past the end of `b`.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Sha512_256Hex(std::string_view text) {
    return Sha512::Hex(text, Sha512::Variant::Sha512_256);
}

struct HashChoice {
    DigestAuth::HashFunction hash = nullptr; // null: not one we answer
    bool session = false;
};

// The hash an algorithm token names, in any letter case; "-sess" asks for the session form.
HashChoice FindAlgorithm(std::string_view token) {
    static constexpr std::string_view kSess = "-sess";
    HashChoice found;
    // The length must be strictly greater, so "-sess" on its own is not stripped to an empty
    // token. "md5-SESS" sets session and leaves "md5", which matches MD5.
    if (token.size() > kSess.size() &&
        EqualsNoCase(token.substr(token.size() - kSess.size()), kSess)) {
        found.session = true;
        token.remove_suffix(kSess.size());
    }
    if (EqualsNoCase(token, "MD5"))
        found.hash = &Md5::Hex;
    else if (EqualsNoCase(token, "SHA-256"))
        found.hash = &Sha256::Hex;
    else if (EqualsNoCase(token, "SHA-512-256"))
        found.hash = &Sha512_256Hex;
    // For an unknown token, hash stays null, which CanAnswer reports as unsupported; session may
    // still be set.
    return found;
}

// The qop list offers "auth" ("auth,auth-int", "auth-int, auth", ...).
bool OffersAuth(std::string_view list) {
    size_t start = 0;
    // The `<=` visits the empty item after a trailing comma and the single empty item of "". For
    // "auth-int, auth" the second item trims to "auth" and matches.
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string_view::npos)
            end = list.size();
        std::string_view item = list.substr(start, end - start);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t'))
            item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t'))
            item.remove_suffix(1);
        if (EqualsNoCase(item, "auth"))
            return true;
        start = end + 1;
    }
    return false;
}

// A server's value written back as a quoted string: quotes and backslashes escaped again, as
// the server escaped them (the recorder's values contain neither).
std::string Quoted(std::string_view value) {
    std::string out = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// Our own values (user name, request target) keep their bytes, backslashes included, as the
// recorder has always received them; only a quote, which would end the value, is escaped.
std::string QuotedAsIs(std::string_view value) {
    std::string out = "\"";
    for (char c : value) {
        if (c == '"')
            out += '\\';
        out += c;
    }
    return out + '"';
}
} // namespace

// MD5 is the hash until a challenge is taken. Without a given source, one is made and held by
// ownRandom_, so random_ is never null.
DigestAuth::DigestAuth(RandomSource* random) : hash_(&Md5::Hex), random_(random) {
    if (!random_) {
        ownRandom_ = std::make_unique<RandomSource>();
        random_ = ownRandom_.get();
    }
}

bool DigestAuth::CanAnswer(const AuthChallenge& challenge, std::string* why) {
    std::string reason;
    const auto algorithm = challenge.Param("algorithm");
    const auto qop = challenge.Param("qop");
    // The order decides which reason is reported: a missing nonce is named before an unsupported
    // algorithm. An absent algorithm or qop is accepted.
    if (!challenge.Param("nonce"))
        reason = "the Digest challenge names no nonce";
    else if (algorithm && !FindAlgorithm(*algorithm).hash)
        reason = "the device asks for Digest algorithm " + *algorithm + ", which is not supported";
    else if (qop && !OffersAuth(*qop))
        reason = "the device asks for Digest qop \"" + *qop + "\", which is not supported";
    if (why)
        *why = reason;
    return reason.empty();
}

bool DigestAuth::Take(const AuthChallenge& challenge) {
    std::string why;
    const bool answerable = CanAnswer(challenge, &why);
    // refusal_ is empty exactly when the challenge is answerable; BuildAuthorization checks
    // nothing else.
    refusal_ = why;
    realm_ = challenge.Param("realm").value_or("");
    nonce_ = challenge.Param("nonce").value_or("");
    const auto qop = challenge.Param("qop");
    // Without a qop in the challenge, or when it is refused, qop_ is empty, and the header then
    // carries qop="".
    qop_ = qop && answerable ? "auth" : "";
    // algorithm_ keeps the server's spelling because it is echoed in the header.
    algorithm_ = challenge.Param("algorithm").value_or("MD5");
    const HashChoice choice = FindAlgorithm(algorithm_);
    hash_ = choice.hash ? choice.hash : &Md5::Hex; // unused while refused
    session_ = choice.session;
    userhash_ = EqualsNoCase(challenge.Param("userhash").value_or(""), "true");
    const auto opaque = challenge.Param("opaque");
    hasOpaque_ = opaque.has_value();
    opaque_ = opaque.value_or("");
    stale_ = EqualsNoCase(challenge.Param("stale").value_or(""), "true");
    // The count restarts at 0, so the first header after this writes nc=00000001.
    clientNonce_ = MakeClientNonce();
    nonceCount_ = 0;
    return answerable;
}

bool DigestAuth::ParseChallenge(std::string_view text) {
    std::optional<AuthChallenge> challenge;
    // A text over the limit is not parsed at all.
    if (text.size() <= kChallengeLimit)
        challenge = ParseAuthParams(text);
    if (!challenge) {
        Take(AuthChallenge{}); // forget the old values: none of them belongs to this server now
        // This replaces the no-nonce reason that Take gave the empty challenge.
        refusal_ = text.size() > kChallengeLimit ? "the Digest challenge is too long"
                                                 : "the Digest challenge could not be read";
        return false;
    }
    // The text held only the parameters, so the scheme is filled in here.
    challenge->scheme = "Digest";
    return Take(*challenge);
}

bool DigestAuth::SetClientNonce(std::string_view nonce) {
    const bool usable = !nonce.empty() && nonce.size() <= kClientNonceLimit &&
                        std::all_of(nonce.begin(), nonce.end(), [](char c) {
                            // Only printable ASCII without blank, quote or backslash is allowed,
                            // because the client nonce is written between quotes without escaping.
                            return c > 0x20 && c < 0x7f && c != '"' && c != '\\';
                        });
    if (usable)
        clientNonce_ = nonce;
    return usable;
}

std::string DigestAuth::MakeClientNonce() {
    static constexpr std::string_view kAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string nonce(32, '0');
    for (char& c : nonce)
        c = kAlphabet[random_->Draw(uint32_t(kAlphabet.size())) % kAlphabet.size()];
    return nonce;
}

bool DigestAuth::BuildAuthorization(std::string& out, std::string_view user,
                                    std::string_view password, std::string_view method,
                                    std::string_view uri) {
    if (!refusal_.empty())
        return false; // never a wrong answer
    // The count advances before any bound is checked, so a build that fails still uses up a count.
    ++nonceCount_;
    char count[16];
    // The precision pads with zeros to eight digits: 10 gives "00000010". Counts above 99999999
    // print more digits, and 16 bytes hold any uint32_t.
    std::snprintf(count, sizeof count, "%.8u", nonceCount_);
    nonceCountText_ = count;

    const std::string deviceUser = ToDeviceText(user);
    const std::string devicePassword = ToDeviceText(password);
    const std::string deviceMethod = ToDeviceText(method);
    const std::string deviceUri = ToDeviceText(uri);

    std::string input;
    if (!JoinHashInput(input, {deviceUser, realm_, devicePassword}))
        return false;
    std::string ha1 = hash_(input);
    if (session_) {
        if (!JoinHashInput(input, {ha1, nonce_, clientNonce_}))
            return false;
        ha1 = hash_(input);
    }
    // HA2's input does not pass through JoinHashInput, so the method and URI are bounded here, the
    // URI by its own limit.
    if (deviceUri.size() > kTargetLimit || deviceMethod.size() > kFieldLimit)
        return false;
    const std::string ha2 = hash_(deviceMethod + ":" + deviceUri);
    if (!JoinHashInput(input, {ha1, nonce_, nonceCountText_, clientNonce_, qop_, ha2}))
        return false;
    const std::string response = hash_(input);

    // With userhash the name on the wire is H(user:realm); HA1 above keeps the plain name.
    std::string sentUser = deviceUser;
    if (userhash_) {
        if (!JoinHashInput(input, {deviceUser, realm_}))
            return false;
        sentUser = hash_(input);
    }

    std::string line = "Authorization: Digest username=" + QuotedAsIs(sentUser) +
                       ",realm=" + Quoted(realm_) + ",nonce=" + Quoted(nonce_) +
                       ",uri=" + QuotedAsIs(deviceUri) + ",cnonce=\"" + clientNonce_ +
                       "\",nc=" + nonceCountText_ + ",algorithm=" + algorithm_ + ",response=\"" +
                       response + "\",qop=\"" + qop_ + "\"";
    if (hasOpaque_)
        line += ",opaque=" + Quoted(opaque_);
    if (userhash_)
        line += ",userhash=true";
    if (HasControlCharacter(deviceUser))
        return false; // refused also when hashed away, as it is when sent plain
    // The URI has its own limit, so only the rest of the line is held to kFieldLimit. The line
    // contains the URI, so the subtraction cannot wrap. The control check covers server values
    // such as realm, nonce and opaque.
    if (line.size() - deviceUri.size() > kFieldLimit || HasControlCharacter(line))
        return false;
    // `out` changes only on success.
    out = std::move(line);
    return true;
}

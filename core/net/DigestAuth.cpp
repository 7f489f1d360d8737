#include "core/net/DigestAuth.h"

#include "core/codec/Md5.h"
#include "core/codec/TextEncoding.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace {
// Joins parts with ":" into one hash input; empty when the result would pass the limit.
bool JoinHashInput(std::string& out, std::initializer_list<std::string_view> parts) {
    out.clear();
    bool first = true;
    for (std::string_view part : parts) {
        if (!first)
            out += ':';
        out += part;
        first = false;
    }
    return out.size() <= DigestAuth::kHashInputLimit;
}

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7f;
    });
}
} // namespace

DigestAuth::DigestAuth(const SecondsClock& clock, RandomSource* random)
    : clock_(clock), random_(random) {
    if (!random_) {
        ownRandom_ = std::make_unique<RandomSource>();
        random_ = ownRandom_.get();
    }
}

bool DigestAuth::ParseChallenge(std::string_view text) {
    size_t start = 0;
    while (start <= text.size()) {
        const size_t space = text.find(' ', start);
        const size_t end = space == std::string_view::npos ? text.size() : space;
        const std::string_view token = text.substr(start, end - start);
        start = end + 1;

        const size_t eq = token.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view name = token.substr(0, eq);
        std::string value;
        for (char c : token.substr(eq + 1))
            if (c != '"' && c != ',')
                value += c;

        if (name == "realm")
            realm_ = std::move(value);
        else if (name == "nonce")
            nonce_ = std::move(value);
        else if (name == "algorithm")
            algorithm_ = std::move(value);
        else if (name == "qop")
            qop_ = std::move(value);
    }
    clientNonce_ = MakeClientNonce();
    std::transform(clientNonce_.begin(), clientNonce_.end(), clientNonce_.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; });
    nonceCount_ = 0;
    return true;
}

std::string DigestAuth::MakeClientNonce() {
    static constexpr std::string_view kAlphabet =
        "0123456789abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static_assert(kAlphabet.size() == 82);
    random_->Seed(static_cast<uint32_t>(clock_.NowSeconds()));
    std::string nonce(32, '0');
    for (char& c : nonce)
        c = kAlphabet[random_->Draw(uint32_t(kAlphabet.size())) % kAlphabet.size()];
    return nonce;
}

bool DigestAuth::BuildAuthorization(std::string& out, std::string_view user,
                                    std::string_view password, std::string_view method,
                                    std::string_view uri) {
    ++nonceCount_;
    char count[16];
    std::snprintf(count, sizeof count, "%.8u", nonceCount_);
    nonceCountText_ = count;

    const std::string deviceUser = ToDeviceText(user);
    const std::string devicePassword = ToDeviceText(password);
    const std::string deviceMethod = ToDeviceText(method);
    const std::string deviceUri = ToDeviceText(uri);

    std::string input;
    if (!JoinHashInput(input, {deviceUser, realm_, devicePassword}))
        return false;
    const std::string ha1 = Md5::Hex(input);
    if (deviceUri.size() > kTargetLimit || deviceMethod.size() > kHashInputLimit)
        return false;
    const std::string ha2 = Md5::Hex(deviceMethod + ":" + deviceUri);
    if (!JoinHashInput(input, {ha1, nonce_, nonceCountText_, clientNonce_, qop_, ha2}))
        return false;
    const std::string response = Md5::Hex(input);

    std::string line = "Authorization: Digest username=\"" + deviceUser + "\",realm=\"" + realm_ +
                       "\",nonce=\"" + nonce_ + "\",uri=\"" + deviceUri + "\",cnonce=\"" +
                       clientNonce_ + "\",nc=" + nonceCountText_ + ",algorithm=" + algorithm_ +
                       ",response=\"" + response + "\",qop=\"" + qop_ + "\"";
    if (line.size() - deviceUri.size() > kHeaderLimit || HasControlCharacter(line))
        return false;
    out = std::move(line);
    return true;
}

#include "HttpAuth.h"

#include <cctype>

namespace sim {

namespace {
constexpr size_t kMaxNonces = 256;
}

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
            lastNc_[nonce] = 0;
            order_.push_back(nonce);
            while (order_.size() > kMaxNonces) {
                lastNc_.erase(order_.front());
                order_.pop_front();
            }
        }
        // Values without blanks: the wizard splits the challenge at every blank.
        r.headers.push_back({"WWW-Authenticate", "Digest realm=\"" + realm + "\", nonce=\"" +
                                                     nonce + "\", qop=\"auth\", algorithm=MD5"});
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
        if (why.empty() && !val("algorithm").empty() && val("algorithm") != "MD5")
            why = "algorithm not MD5";
        if (why.empty()) {
            std::string ha1 = md5Hex(user + ":" + realm + ":" + password);
            std::string ha2 = md5Hex(method + ":" + target);
            std::string expect = md5Hex(ha1 + ":" + val("nonce") + ":" + nc + ":" + val("cnonce") +
                                        ":" + val("qop") + ":" + ha2);
            if (expect != val("response"))
                why = "wrong response";
        }
        if (why.empty())
            it->second = count;
    }
    if (why.empty()) {
        res.ok = true;
        res.how = "digest nc=" + nc;
        return res;
    }
    res.how = "digest refused: " + why;
    res.deny = challenge(mode == AuthMode::Basic ? AuthMode::Digest : mode, realm);
    return res;
}

} // namespace sim

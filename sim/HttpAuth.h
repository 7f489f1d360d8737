// HTTP authentication as the devices do it: Basic, or Digest (qop form) checked against the
// client's answer with its 8-digit decimal nonce count; or none. A Digest 401 carries one
// challenge per algorithm the device offers (MD5 unless told otherwise), all with the same
// nonce; an answer to any of them passes. MD5, SHA-256 and SHA-512-256, each also as -sess,
// are computed with OpenSSL; another token is offered but never accepted.
#pragma once

#include "Scenario.h"

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct HttpReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
};

class HttpAuth {
public:
    explicit HttpAuth(std::vector<std::string> digestAlgorithms = {"MD5"})
        : algorithms_(std::move(digestAlgorithms)) {}

    struct Result {
        bool ok = false;
        std::string how;              // for the log: "none", "basic", "digest nc=00000002", reason
        std::optional<HttpReply> deny; // the 401 to send when !ok
    };

    // mode None lets everything pass. A valid Digest answer passes in Basic mode too (the
    // client may have met a Digest challenge); a Basic answer never passes in Digest mode.
    Result check(AuthMode mode, const std::string& realm, const std::string& user,
                 const std::string& password, const std::string& method,
                 const std::string& target, const std::string& authorization);

    // A 401 reply carrying a fresh challenge of the given kind.
    HttpReply challenge(AuthMode kind, const std::string& realm);

private:
    Result checkDigest(AuthMode mode, const std::string& realm, const std::string& user,
                       const std::string& password, const std::string& method,
                       const std::string& target, const std::string& params);

    const std::vector<std::string> algorithms_;
    std::mutex mu_;
    std::map<std::string, long long> lastNc_; // nonce -> highest count seen
    std::deque<std::string> order_;
};

// Splits Digest parameters: name=value or name="value", separated by commas (blanks allowed).
std::map<std::string, std::string> parseAuthParams(const std::string& text);

} // namespace sim

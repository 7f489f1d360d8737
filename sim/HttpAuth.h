// HTTP authentication as the devices do it: Basic, or Digest (MD5, qop form) checked against
// the client's answer with its 8-digit decimal nonce count; or none.
#pragma once

#include "Scenario.h"

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace sim {

struct HttpReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
};

class HttpAuth {
public:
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

    std::mutex mu_;
    std::map<std::string, long long> lastNc_; // nonce -> highest count seen
    std::deque<std::string> order_;
};

// Splits Digest parameters: name=value or name="value", separated by commas (blanks allowed).
std::map<std::string, std::string> parseAuthParams(const std::string& text);

} // namespace sim

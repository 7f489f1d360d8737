// The one judgement of every reply a recorder, camera or the cloud gives us: only a 2xx is
// done (what it must contain is the caller's to check); a 401 is "refused" (the credentials
// were not taken, after the client answered any challenge); anything else, no reply included,
// is a failure that keeps its status for the message.
#pragma once

#include <cstddef>
#include <string>

class HttpGet;

struct DeviceReply {
    enum class Verdict { kDone, kRefused, kFailed };

    int status = 0;         // 0: no reply
    std::string statusLine; // "HTTP/1.1 200 OK"; empty without a reply
    std::string body;       // text up to its first NUL; only a done reply's body is read
    std::string error;      // the transport's reason when there was no reply

    Verdict Judge() const;
    bool Done() const { return Judge() == Verdict::kDone; }
    // Why the reply is not done, for messages; empty when it is.
    std::string Why() const;
};

// GETs `target` on the client's current target and judges the reply. At most `capacity` - 1
// body bytes are kept.
DeviceReply FetchDeviceReply(HttpGet& http, const std::string& target, size_t capacity);

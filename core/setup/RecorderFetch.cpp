#include "core/setup/RecorderFetch.h"

#include "core/net/HttpGet.h"

#include <vector>

namespace {
std::optional<std::string> FetchOnce(HttpGet& http, const std::string& target, size_t capacity) {
    std::vector<char> buffer(capacity, '\0');
    size_t length = capacity;
    if (!http.Get(target, buffer.data(), length))
        return std::nullopt;
    std::string body(buffer.data(), length);
    if (const size_t nul = body.find('\0'); nul != std::string::npos)
        body.resize(nul);
    return body;
}
} // namespace

std::optional<std::string> FetchReply(HttpGet& http, const std::string& target, size_t capacity) {
    const int modeBefore = http.AuthMode();
    auto body = FetchOnce(http, target, capacity);
    if (!body && modeBefore != HttpGet::kAuthDigest && http.AuthMode() == HttpGet::kAuthDigest)
        body = FetchOnce(http, target, capacity);
    return body;
}

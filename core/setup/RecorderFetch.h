// One GET of a recorder's configuration reply on a page's own connection.
#pragma once

#include <optional>
#include <string>

class HttpGet;

// The body (up to its first NUL, at most `capacity` - 1 bytes) of a 2xx reply; nothing for any
// other reply or none. A challenge is answered inside the client.
std::optional<std::string> FetchReply(HttpGet& http, const std::string& target, size_t capacity);

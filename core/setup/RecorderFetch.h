// One GET of a recorder's configuration reply on a page's own connection.
#pragma once

#include <optional>
#include <string>

class HttpGet;

// The body (up to its first NUL, at most `capacity` - 1 bytes), or nothing when the request
// failed. A request refused with a Digest challenge (a recorder that wants Digest fails the
// first Basic attempt) is sent once more, now answering the challenge.
std::optional<std::string> FetchReply(HttpGet& http, const std::string& target, size_t capacity);

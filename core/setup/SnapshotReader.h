// One picture from a camera's "/image/jpeg.cgi": the whole body of one response (so a picture
// carrying a thumbnail, with its own end marker, arrives whole), or nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <stop_token>
#include <string>

class HttpGet;

inline constexpr size_t kSnapshotLimit = 2'160'000; // larger pictures are skipped

// Sends the request on `http` (already connected to the camera) and reads the body to its end.
// Nothing when the request fails, the body breaks off, grows past `limit` (the rest is not
// read) or a stop is requested (which closes the connection, so a
// stalled camera does not hold the caller).
std::optional<std::string> ReadSnapshot(HttpGet& http, std::stop_token stop,
                                        size_t limit = kSnapshotLimit);

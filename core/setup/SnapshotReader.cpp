/*
 * Requests a snapshot on the given connection and reads it in chunk-sized pieces into a
 * SnapshotBody. It returns the whole body, or nothing on a stop, a failed read, a non-200 status
 * or an over-limit body. A stop request closes the connection through a callback.
 */
#include "core/setup/SnapshotReader.h"

#include "core/net/HttpGet.h"
#include "core/setup/SnapshotBody.h"

#include <array>

std::optional<std::string> ReadSnapshot(HttpGet& http, std::stop_token stop, size_t limit) {
    std::stop_callback closeOnStop(stop, [&http] { http.Close(); });
    if (stop.stop_requested() || !http.SendGet("/image/jpeg.cgi"))
        return std::nullopt;
    int status = 0;
    // A status that cannot be queried is not refused; only a known non-200 status returns nothing.
    if (http.QueryStatusCode(status) && status != 200)
        return std::nullopt;
    SnapshotBody body(limit);
    std::array<char, HttpGet::kChunkSize> chunk;
    for (;;) {
        size_t count = 0;
        if (stop.stop_requested() || !http.ReadAvailable(chunk.data(), chunk.size(), count))
            return std::nullopt;
        // A read that returns zero bytes is taken as the end of the body.
        if (count == 0)
            break;
        if (!body.Append(chunk.data(), count))
            return std::nullopt; // the next request starts afresh; the rest is not read
    }
    return body.Finish();
}

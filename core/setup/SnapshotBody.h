// The body of one snapshot response as it arrives in pieces: kept whole up to a limit, so a
// picture that carries a thumbnail (with its own end marker) is never cut at the first one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

class SnapshotBody {
public:
    explicit SnapshotBody(size_t limit) : limit_(limit) {}

    // Adds the next piece. False once the body would pass the limit: the picture is then
    // given up (nothing of it is kept) and every later piece is refused too.
    bool Append(const char* data, size_t size);
    // The whole body once it has ended; nothing when it was empty or passed the limit.
    std::optional<std::string> Finish();

private:
    size_t limit_;
    bool over_ = false;
    std::string picture_;
};

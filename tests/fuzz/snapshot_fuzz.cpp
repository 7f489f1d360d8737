// A snapshot body arriving in pieces of any size against a limit: kept whole or not at all.
#include "FuzzCheck.h"
#include "core/setup/SnapshotBody.h"

#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // Small limits, so the fuzzer reaches both sides of the bound.
    const size_t limit = in.ConsumeIntegralInRange<size_t>(0, 4096);
    SnapshotBody body(limit);
    std::string sent;
    bool refused = false;
    while (in.remaining_bytes() > 0) {
        const std::string piece = in.ConsumeRandomLengthString(1024);
        const bool taken = body.Append(piece.data(), piece.size());
        sent += piece;
        FUZZ_CHECK(taken == (!refused && sent.size() <= limit));
        refused = refused || !taken;
    }
    const auto picture = body.Finish();
    if (!refused && !sent.empty())
        FUZZ_CHECK(picture && *picture == sent);
    else
        FUZZ_CHECK(!picture);
    return 0;
}

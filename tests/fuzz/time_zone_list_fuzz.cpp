// The recorder's time-zone list reply of any content: entity decoding, the split into names and
// which entry a reported zone number shows.
#include "FuzzCheck.h"
#include "core/setup/TimeZoneList.h"

#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int zoneNumber = in.ConsumeIntegral<int>();
    const std::string body = in.ConsumeRemainingBytesAsString();

    // Every entity is longer than the character it stands for.
    const std::string decoded = DecodeZoneEntities(body);
    FUZZ_CHECK(decoded.size() <= body.size());
    if (body.find('&') == std::string::npos)
        FUZZ_CHECK(decoded == body);

    const std::vector<std::string> zones = ParseTimeZoneList(body);
    FUZZ_CHECK(zones.size() <= static_cast<size_t>(kMaxTimeZones));
    size_t total = 0;
    for (const std::string& z : zones) {
        FUZZ_CHECK(z.find(';') == std::string::npos);
        total += z.size();
    }
    FUZZ_CHECK(total <= decoded.size());

    const int count = static_cast<int>(zones.size());
    const int shown = ShownZoneIndex(zoneNumber, count);
    FUZZ_CHECK(shown == -1 || (shown >= 0 && shown < count));
    FUZZ_CHECK((zoneNumber >= 1 && zoneNumber <= count) == (shown != -1));
    return 0;
}

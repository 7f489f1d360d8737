// Search replies of any length and number through one adapter's collector, then the fields the
// selection page reads from each record.
#include "FuzzCheck.h"
#include "core/discovery/DeviceSearch.h"
#include "core/discovery/ReplyCollector.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <set>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    CReplyCollector collector(0);
    size_t sent = 0;
    std::vector<uint8_t> datagram;
    while (in.remaining_bytes() > 0) {
        // Mostly full replies, some short or long, so repeats and short records both occur.
        const size_t length = in.ConsumeBool() ? kSearchReplySize
                                               : in.ConsumeIntegralInRange<size_t>(0, 400);
        datagram = in.ConsumeBytes<uint8_t>(length);
        datagram.reserve(1); // a receive buffer is never null, even for an empty datagram
        collector.Add(datagram.data(), datagram.size());
        ++sent;
        // The reply's own little-endian fields, read with the datagram's real length.
        const uint16_t port = ReadLe16(datagram.data(), datagram.size(), kHttpPortOffset, 7);
        if (datagram.size() < kHttpPortOffset + 2)
            FUZZ_CHECK(port == 7);
    }
    SearchCounts counts;
    const std::vector<DeviceRecord> records = collector.Close(counts);
    FUZZ_CHECK(counts.received == sent);
    FUZZ_CHECK(records.size() + counts.repeated + counts.dropped == sent);
    FUZZ_CHECK(records.size() <= CReplyCollector::kMaxRecords);

    std::set<RecordKey> keys;
    for (const DeviceRecord& r : records) {
        FUZZ_CHECK(r.received <= kSearchReplySize);
        for (size_t i = r.received; i < kSearchReplySize; ++i)
            FUZZ_CHECK(r.bytes[i] == 0);
        FUZZ_CHECK(keys.insert(KeyOf(r)).second);
        // At most 70 bytes of model, each grown to at most a 3-byte replacement character.
        FUZZ_CHECK(ModelNameOf(r).size() <= 3 * kModelSize);
        FUZZ_CHECK(AddressTextOf(r).size() <= 15);
        FUZZ_CHECK(MacTextOf(r).size() == 17);
    }
    // A closed collector takes nothing more and counts nothing more.
    const uint8_t late[kSearchReplySize] = {};
    collector.Add(late, sizeof late);
    SearchCounts after;
    FUZZ_CHECK(collector.Close(after).empty() && after.received == counts.received);
    return 0;
}

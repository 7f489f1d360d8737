// One adapter's replies during a search, bounded whatever arrives: each recorder (address and
// MAC) is kept once, at most kMaxRecords of them; a repeat through this adapter is merged and a
// reply beyond the bound is dropped, both counted. The adapter's receive thread adds, the search
// timer closes and takes the records; neither waits for the other longer than one Add.
#pragma once

#include "core/discovery/DeviceRecord.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_set>
#include <vector>

// What a search made of the datagrams it received.
struct SearchCounts {
    size_t received = 0; // datagrams that reached the search while it ran
    size_t repeated = 0; // the same recorder again through the same adapter: merged
    size_t dropped = 0;  // beyond the records an adapter keeps
    size_t forged = 0;   // sent from another address than the one it claims: not kept

    SearchCounts& operator+=(const SearchCounts& o) {
        received += o.received;
        repeated += o.repeated;
        dropped += o.dropped;
        forged += o.forged;
        return *this;
    }
};

class CReplyCollector {
public:
    static constexpr size_t kMaxRecords = 4096;

    explicit CReplyCollector(int adapterIndex) : adapterIndex_(adapterIndex) {}

    // Receive thread: keeps the datagram as a record unless it repeats one or the bound is
    // reached. Ignored once Close() was called.
    void Add(const uint8_t* data, size_t size);
    // Receive thread: counts a reply that is not kept because of where it came from.
    void Refuse();
    // Stops taking datagrams and hands over the records in arrival order; adds the counts.
    std::vector<DeviceRecord> Close(SearchCounts& counts);

private:
    const int adapterIndex_;
    std::mutex mutex_;
    bool open_ = true;
    std::vector<DeviceRecord> records_;
    std::unordered_set<RecordKey, RecordKeyHash> keys_;
    SearchCounts counts_;
};

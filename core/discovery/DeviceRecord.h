// One recorder's search reply as the search keeps it, and the key that tells two replies of
// the same recorder apart from replies of different ones.
#pragma once

#include "core/discovery/DiscoveryDatagram.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

struct DeviceRecord {
    // The reply as received. A reply shorter than 334 bytes is kept with the missing bytes zero
    // (so its model name is empty and its address 0.0.0.0: the selection page never lists it);
    // `received` tells how many bytes really arrived.
    std::array<uint8_t, kSearchReplySize> bytes{};
    size_t received = 0;
    int adapterIndex = 0;
    bool unique = true;
};

// The reply's IPv4 address followed by its MAC: records with equal keys are the same recorder.
using RecordKey = std::array<uint8_t, 10>;

inline RecordKey KeyOf(const DeviceRecord& r) {
    RecordKey key;
    std::memcpy(key.data(), &r.bytes[kAddressOffset], 4);
    std::memcpy(key.data() + 4, &r.bytes[kMacOffset], 6);
    return key;
}

struct RecordKeyHash {
    size_t operator()(const RecordKey& key) const {
        uint64_t x = 0;
        std::memcpy(&x, key.data(), 8);
        x ^= (uint64_t(key[8]) << 56) | (uint64_t(key[9]) << 48);
        // splitmix64's finaliser: addresses and MACs differ mostly in their last bytes.
        x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
        x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
        return static_cast<size_t>(x ^ (x >> 31));
    }
};

// What the recorder says about its two drive bays and whether its data matches the drives, as
// the storage watcher reads it, and how its replies are read.
#pragma once

#include <array>
#include <string>
#include <string_view>

struct BayState {
    bool mounted = false;
    bool ready = false;
    int fileSystem = 0; // the recorder's file-system code, 0 to 5
    std::string totalSize; // as the recorder writes it (for display only)

    bool operator==(const BayState&) const = default;
};

struct StorageSnapshot {
    std::array<BayState, 2> bays{};
    bool match = false;

    bool operator==(const StorageSnapshot&) const = default;
    // Bit 0 for HD1, bit 1 for HD2: how the watcher's message carries the pairs.
    int MountedBits() const { return (bays[0].mounted ? 1 : 0) | (bays[1].mounted ? 2 : 0); }
    int ReadyBits() const { return (bays[0].ready ? 1 : 0) | (bays[1].ready ? 2 : 0); }
};

// Reads a storage-info reply into `bay`: mounted when "plug" is "1", ready when "ready" is "1";
// the file-system code is the sixth item of the partition named by "usedpartition" when that
// item is one digit 0 to 5, otherwise the code stays as it was.
void ApplyStorageInfo(std::string_view reply, BayState& bay);
// The data-match reply: "match" is "1".
bool ParseDataMatch(std::string_view reply);

// What the recorder says about its two drive bays and whether its data matches the drives, as
// the storage watcher reads it, and how its replies are read.
#pragma once

#include <array>
#include <optional>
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
    // Which of the replies were read in this pass. A bay not read counts as neither mounted
    // nor ready; a match flag not read is unknown, and unknown must never mean "not in use".
    std::array<bool, 2> bayRead{};
    bool matchKnown = false;

    bool operator==(const StorageSnapshot&) const = default;
    // Bit 0 for HD1, bit 1 for HD2: how the watcher's message carries the pairs.
    int MountedBits() const { return (bays[0].mounted ? 1 : 0) | (bays[1].mounted ? 2 : 0); }
    int ReadyBits() const { return (bays[0].ready ? 1 : 0) | (bays[1].ready ? 2 : 0); }
};

// Reads a storage-info reply into `bay`: mounted when "plug" is "1", ready when "ready" is "1";
// the file-system code is the sixth item of the partition named by "usedpartition" when that
// item is one digit 0 to 5, otherwise the code stays as it was.
void ApplyStorageInfo(std::string_view reply, BayState& bay);
// The data-match reply: true for "match=1", false for "match=0", nothing for anything else.
std::optional<bool> ParseDataMatch(std::string_view reply);

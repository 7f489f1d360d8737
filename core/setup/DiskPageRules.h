// What the disk and RAID pages show and where they lead, from the two bays' mounted flags.
#pragma once

#include <array>
#include <optional>
#include <string>

// 0 no drive, 1 HD1 only, 2 HD2 only, 3 both: which drawing of the bays the disk page shows.
int BayPicture(std::array<bool, 2> mounted);
int MountedCount(std::array<bool, 2> mounted);

// Extra pages to skip with "next" from the disk page (page 10).
inline constexpr int kNavNoDriveToCabling = -8; // no drive: back to the first set-up page (3)
inline constexpr int kNavSkipRaidPage = 1;       // one drive formatted, or SKIP: on to the cameras
inline constexpr int kNavIntoRaidPage = 0;       // two drives: the RAID page chooses how

enum class DiskNextStep {
    NoDriveNotice,    // tell the person no drive was found, then go back to the cabling pages
    ConfirmAndFormat, // one drive: confirm, format it, then skip the RAID page
    ToRaidPage,       // two drives: the RAID page formats them
};
DiskNextStep DiskPageNext(std::array<bool, 2> mounted);

// The RAID page's choices, in the order of its radio buttons (values 1 to 4).
enum class RaidChoice { Standard = 1, Jbod = 2, Stripe = 3, Mirror = 4 };

struct RaidOptions {
    bool standardEnabled = true;
    bool raidEnabled = false; // JBOD, RAID 0 and RAID 1 together
    RaidChoice preselected = RaidChoice::Standard;
};
// Two drives: the three set types, JBOD first; otherwise Standard alone.
RaidOptions RaidOptionsFor(std::array<bool, 2> mounted);

// The storage-format RAID type of a set choice, or -1 for Standard (bay by bay).
int RaidTypeOf(RaidChoice choice);

// A bay's size as the recorder reports it ("totalsize", in MB): nothing for an empty, zero,
// negative or non-numeric value.
std::optional<long long> ParseSizeMb(const std::string& text);
// What a format leaves usable, in MB, for the RAID type (-1: each mounted bay on its own) and
// the mounted bays' sizes: JBOD the sum, RAID 0 twice the smaller, RAID 1 the smaller, bay by
// bay the sum of the mounted bays. Nothing when a size it needs is unknown.
std::optional<long long> UsableSizeMb(int raidType, std::array<bool, 2> mounted,
                                      std::array<std::optional<long long>, 2> sizesMb);
// A size for people: MB counted in 2^20 bytes, shown in decimal GB or TB with one decimal, as
// drives are sold ("4.0 TB", "500.1 GB").
std::string SizeText(long long mb);

/*
 * Turns the two bays' mounted flags and reported sizes into the disk and RAID pages' choices. The
 * mounted count decides both the next step and which RAID options are offered. RaidTypeOf maps the
 * chosen option to the format's RAID type, and UsableSizeMb and SizeText give the size shown for
 * that choice.
 */
#include "core/setup/DiskPageRules.h"

#include "core/setup/FormatRun.h"

#include <algorithm>
#include <cstdio>

int BayPicture(std::array<bool, 2> mounted) {
    // Bit 0 is HD1 and bit 1 is HD2, so only HD2 mounted gives 2.
    return (mounted[0] ? 1 : 0) | (mounted[1] ? 2 : 0);
}

int MountedCount(std::array<bool, 2> mounted) {
    return (mounted[0] ? 1 : 0) + (mounted[1] ? 1 : 0);
}

DiskNextStep DiskPageNext(std::array<bool, 2> mounted) {
    switch (MountedCount(mounted)) {
    case 0:
        return DiskNextStep::NoDriveNotice;
    case 1:
        return DiskNextStep::ConfirmAndFormat;
    default:
        return DiskNextStep::ToRaidPage;
    }
}

RaidOptions RaidOptionsFor(std::array<bool, 2> mounted) {
    if (MountedCount(mounted) == 2)
        return {false, true, RaidChoice::Jbod};
    return {true, false, RaidChoice::Standard};
}

int RaidTypeOf(RaidChoice choice) {
    switch (choice) {
    case RaidChoice::Jbod:
        return kRaidJbod;
    case RaidChoice::Stripe:
        return kRaidStripe;
    case RaidChoice::Mirror:
        return kRaidMirror;
    case RaidChoice::Standard:
        break;
    }
    return -1;
}

std::optional<long long> ParseSizeMb(const std::string& text) {
    // At most 15 digits keeps the value below 10^15, far inside long long, so the loop cannot
    // overflow; "0" and "000" are refused by the check after it.
    if (text.empty() || text.size() > 15)
        return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value <= 0)
        return std::nullopt;
    return value;
}

std::optional<long long> UsableSizeMb(int raidType, std::array<bool, 2> mounted,
                                      std::array<std::optional<long long>, 2> sizesMb) {
    if (raidType < 0) {
        // Bay by bay: an unmounted bay's size is ignored even when it is known, but a mounted bay
        // without a size makes the total unknown.
        long long sum = 0;
        bool any = false;
        for (size_t i = 0; i < 2; ++i) {
            if (!mounted[i])
                continue;
            if (!sizesMb[i])
                return std::nullopt;
            sum += *sizesMb[i];
            any = true;
        }
        return any ? std::optional<long long>(sum) : std::nullopt;
    }
    // The set types need both sizes, whatever the mounted flags say.
    if (!sizesMb[0] || !sizesMb[1])
        return std::nullopt;
    const long long smaller = std::min(*sizesMb[0], *sizesMb[1]);
    switch (raidType) {
    case kRaidJbod: // one span over both
        return *sizesMb[0] + *sizesMb[1];
    case kRaidStripe: // striping uses the smaller drive's size on each
        return 2 * smaller;
    case kRaidMirror: // mirroring keeps one copy's worth
        return smaller;
    default:
        return std::nullopt;
    }
}

std::string SizeText(long long mb) {
    // For example, 3815447 MB is about 4.0008e12 bytes and is shown as "4.0 TB"; 476940 MB is
    // about 5.0011e11 bytes and is shown as "500.1 GB".
    const double bytes = static_cast<double>(mb) * 1048576.0;
    const bool tera = bytes >= 1e12;
    const double value = bytes / (tera ? 1e12 : 1e9);
    char out[32];
    std::snprintf(out, sizeof out, "%.1f %s", value, tera ? "TB" : "GB");
    return out;
}

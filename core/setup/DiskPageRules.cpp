#include "core/setup/DiskPageRules.h"

#include "core/setup/FormatRun.h"

int BayPicture(std::array<bool, 2> mounted) {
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

// The storage watcher's reading of the recorder's replies, and the disk and RAID pages' rules.
#include "core/setup/DiskPageRules.h"
#include "core/setup/FormatRun.h"
#include "core/setup/StorageState.h"

#include <gtest/gtest.h>

#include <optional>

namespace {
// Each case starts from a bay that claims plugged and ready with the case's starting file-system
// code, applies one reply, and compares the whole BayState. The expected values show several
// rules. Plug and ready end up false unless the reply holds exactly "=1", so "01" and "1 " do not
// count. The code changes only when the used partition's entry has a sixth item that is a single
// in-range digit; otherwise the start code stays. The fourth field is filled only in the first
// case, the one reply that carries totalsize.
TEST(StorageState, ReadsMountedReadyAndFileSystem) {
    struct {
        const char* name;
        const char* reply;
        int startFs;
        BayState expected;
    } cases[] = {
        {"plugged, ready, fs of the used partition",
         "storageid=0\r\nplug=1\r\nready=1\r\ntotalsize=3815447\r\nusedpartition=2\r\npartitioninfo1=1,sda1,10,0,1,4\r\n"
         "partitioninfo2=2,sda2,3815447,12,1,3\r\n",
         0, {true, true, 3, "3815447"}},
        {"unplugged", "storageid=1\r\nplug=0\r\nready=0\r\n", 2, {false, false, 2, {}}},
        {"formatting: plugged, not ready", "plug=1\r\nready=0\r\nusedpartition=1\r\n"
                                            "partitioninfo1=1,sdb1,100,0,0,5",
         0, {true, false, 5, {}}},
        {"plug must be exactly 1", "plug=01\r\nready=1 \r\n", 0, {false, false, 0, {}}},
        {"fs code out of range keeps the old code",
         "plug=1\r\nready=1\r\nusedpartition=1\r\npartitioninfo1=1,sda1,10,0,1,7", 2, {true, true, 2, {}}},
        {"fs item not a single digit", "plug=1\r\nusedpartition=1\r\npartitioninfo1=1,a,1,0,1,22",
         1, {true, false, 1, {}}},
        {"too few items", "plug=1\r\nusedpartition=1\r\npartitioninfo1=1,a,1", 1, {true, false, 1, {}}},
        {"used partition not listed", "plug=1\r\nusedpartition=3\r\npartitioninfo1=1,a,1,0,1,2", 4,
         {true, false, 4, {}}},
        {"binary junk", "\x01\x02=\xff\r\n==\r\n", 3, {false, false, 3, {}}},
    };
    for (const auto& c : cases) {
        // Plugged and ready start true, so a case that expects false shows that the reply cleared
        // them rather than leaving them untouched.
        BayState bay{true, true, c.startFs, {}};
        ApplyStorageInfo(c.reply, bay);
        EXPECT_EQ(bay, c.expected) << c.name;
    }
    // Only an explicit flag counts: anything else is unknown, never "not in use".
    EXPECT_EQ(ParseDataMatch("match=1\r\n"), std::optional<bool>(true));
    EXPECT_EQ(ParseDataMatch("match=0"), std::optional<bool>(false));
    EXPECT_EQ(ParseDataMatch(""), std::nullopt);
    EXPECT_EQ(ParseDataMatch("match=yes\r\n"), std::nullopt);
    EXPECT_EQ(ParseDataMatch("<html>500</html>"), std::nullopt);
}

// Bay 0 gives bit value 1 and bay 1 gives bit value 2. With bay 1 mounted alone the result is 2;
// once bay 0 is also mounted and ready, mounted is 1|2 = 3 and ready is 1.
TEST(StorageState, MessageBits) {
    StorageSnapshot s;
    s.bays[1] = {true, false, 2, {}};
    EXPECT_EQ(s.MountedBits(), 2);
    EXPECT_EQ(s.ReadyBits(), 0);
    s.bays[0] = {true, true, 3, {}};
    EXPECT_EQ(s.MountedBits(), 3);
    EXPECT_EQ(s.ReadyBits(), 1);
}

// The picture index is the same bit pattern as MountedBits: none 0, bay 0 1, bay 1 2, both 3. Only
// two drives lead to the RAID page. There Standard is disabled and Jbod is preselected; with one
// or no drive only Standard is offered.
TEST(DiskPageRules, PictureNextStepAndRaidOptions) {
    struct {
        std::array<bool, 2> mounted;
        int picture;
        DiskNextStep next;
        bool standard, raid;
        RaidChoice preselected;
    } cases[] = {
        {{false, false}, 0, DiskNextStep::NoDriveNotice, true, false, RaidChoice::Standard},
        {{true, false}, 1, DiskNextStep::ConfirmAndFormat, true, false, RaidChoice::Standard},
        {{false, true}, 2, DiskNextStep::ConfirmAndFormat, true, false, RaidChoice::Standard},
        {{true, true}, 3, DiskNextStep::ToRaidPage, false, true, RaidChoice::Jbod},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(BayPicture(c.mounted), c.picture);
        EXPECT_EQ(DiskPageNext(c.mounted), c.next);
        const RaidOptions o = RaidOptionsFor(c.mounted);
        EXPECT_EQ(o.standardEnabled, c.standard);
        EXPECT_EQ(o.raidEnabled, c.raid);
        EXPECT_EQ(o.preselected, c.preselected);
    }
    // Navigation from page 10: -8 lands on page 3, 1 skips the RAID page, 0 enters it.
    EXPECT_EQ(10 + 1 + kNavNoDriveToCabling, 3);
    EXPECT_EQ(10 + 1 + kNavSkipRaidPage, 12);
    EXPECT_EQ(10 + 1 + kNavIntoRaidPage, 11);
}

// Standard maps to -1, the raidType that UsableSizeMb below treats as separate bays.
// StandardFileSystem keeps the reported codes 1 and 2 and turns each other tested code, including
// -1, into 2.
TEST(DiskPageRules, RaidTypesAndFileSystems) {
    EXPECT_EQ(RaidTypeOf(RaidChoice::Jbod), 2);
    EXPECT_EQ(RaidTypeOf(RaidChoice::Stripe), 0);
    EXPECT_EQ(RaidTypeOf(RaidChoice::Mirror), 1);
    EXPECT_EQ(RaidTypeOf(RaidChoice::Standard), -1);
    for (int reported : {0, 3, 4, 5, -1})
        EXPECT_EQ(StandardFileSystem(reported), 2) << reported;
    EXPECT_EQ(StandardFileSystem(1), 1);
    EXPECT_EQ(StandardFileSystem(2), 2);
}
// What the format warning says a layout leaves usable, from the sizes the recorder reports.
TEST(DiskPageRules, UsableSizeOfEachLayout) {
    // Sizes are in MB as ParseSizeMb returns them; an empty optional means the recorder gave no
    // size for that bay.
    const std::optional<long long> big = 3815447, small = 1907729, none;
    struct Case {
        const char* name;
        int raidType;
        std::array<bool, 2> mounted;
        std::array<std::optional<long long>, 2> sizes;
        std::optional<long long> usable;
    } cases[] = {
        {"JBOD adds both", kRaidJbod, {true, true}, {big, small}, 3815447 + 1907729},
        {"RAID 0 stripes over the smaller", kRaidStripe, {true, true}, {big, small}, 2 * 1907729},
        {"RAID 1 keeps the smaller", kRaidMirror, {true, true}, {big, small}, 1907729},
        {"bays on their own add up", -1, {true, true}, {big, small}, 3815447 + 1907729},
        {"one bay is its own size", -1, {false, true}, {none, small}, 1907729},
        {"a set with a size unknown says nothing", kRaidMirror, {true, true}, {big, none}, none},
        {"a bay with no size says nothing", -1, {true, false}, {none, small}, none},
        {"no bay, no size", -1, {false, false}, {big, small}, none},
    };
    // Worked numbers: JBOD gives 3815447 + 1907729 = 5723176, RAID 0 gives 2 × 1907729 = 3815458,
    // and RAID 1 gives 1907729. An unmounted bay's size is ignored, while an unknown size on a
    // mounted bay makes the result unknown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UsableSizeMb(c.raidType, c.mounted, c.sizes), c.usable);
    }
}

TEST(DiskPageRules, SizesAsTheRecorderWritesThemAndAsPeopleReadThem) {
    // Only a positive decimal integer that fits is accepted; an empty string, zero, a sign,
    // trailing letters, a fraction or a value beyond long long all give nullopt. Both SizeText
    // expectations fit MB counted as 1048576 bytes and shown in decimal units with one decimal
    // place: 476940 × 1048576 ≈ 500.1e9 bytes.
    EXPECT_EQ(ParseSizeMb("1907729"), 1907729);
    for (const char* bad : {"", "0", "-5", "12x", "1.5", "9999999999999999999"})
        EXPECT_EQ(ParseSizeMb(bad), std::nullopt) << bad;
    EXPECT_EQ(SizeText(3815447), "4.0 TB"); // a drive sold as 4 TB
    EXPECT_EQ(SizeText(476940), "500.1 GB");
}
} // namespace

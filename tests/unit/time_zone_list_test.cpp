// The recorder's time-zone list: entity decoding, the reply prefix, the entry cap, and which
// entry is shown for the number the recorder reports.
#include "core/setup/TimeZoneList.h"

#include <gtest/gtest.h>

namespace {
TEST(TimeZoneList, DecodesEachEntityOnce) {
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"&#40;GMT+01:00&#41; Brussels", "(GMT+01:00) Brussels"},
        {"A &amp; B &lt;x&gt; &#35;1 &quot;q&quot;", "A & B <x> #1 \"q\""},
        {"&amp;lt;", "&lt;"},           // an escaped entity stays one level escaped
        {"&amp;amp;", "&amp;"},
        {"&unknown; & &#41", "&unknown; & &#41"}, // no entity: kept as written
        {"trailing &", "trailing &"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeZoneEntities(c.in), c.out) << c.in;
}

TEST(TimeZoneList, DropsThePrefixAndSplitsInOrder) {
    const auto zones = ParseTimeZoneList(
        "timezonelist=&#40;GMT-12:00&#41; Date line;&#40;GMT&#41; London &amp; Lisbon;Tokyo\r\n");
    ASSERT_EQ(zones.size(), 3u);
    EXPECT_EQ(zones[0], "(GMT-12:00) Date line");
    EXPECT_EQ(zones[1], "(GMT) London & Lisbon");
    EXPECT_EQ(zones[2], "Tokyo"); // the line end is not part of the last name
}

TEST(TimeZoneList, CountsThePrefixInCharactersAndKeepsUtf8Names) {
    // The 13 dropped are characters: a reply whose prefix is not ASCII still loses 13 of them.
    const auto zones = ParseTimeZoneList("\xC3\xA9timezonelis=(GMT+09:00) \xE6\x9D\xB1\xE4\xBA\xAC;x");
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0], "(GMT+09:00) \xE6\x9D\xB1\xE4\xBA\xAC");
}

TEST(TimeZoneList, KeepsAtMost200Entries) {
    std::string body = "timezonelist=";
    for (int i = 1; i <= 250; ++i)
        body += "Zone " + std::to_string(i) + (i < 250 ? ";" : "");
    const auto zones = ParseTimeZoneList(body);
    ASSERT_EQ(zones.size(), 200u);
    EXPECT_EQ(zones.front(), "Zone 1");
    EXPECT_EQ(zones.back(), "Zone 200");
}

TEST(TimeZoneList, ShortOrEmptyReplies) {
    EXPECT_TRUE(ParseTimeZoneList("").empty());
    EXPECT_TRUE(ParseTimeZoneList("timezonelist=").empty());
    EXPECT_TRUE(ParseTimeZoneList("short").empty());
    // An empty name in the middle keeps its place, so later numbers still match the recorder's.
    const auto zones = ParseTimeZoneList("timezonelist=a;;c;");
    ASSERT_EQ(zones.size(), 3u);
    EXPECT_EQ(zones[2], "c");
}

TEST(TimeZoneList, ShownIndexForTheReportedNumber) {
    struct {
        int number, count, index;
    } cases[] = {
        {1, 5, 0}, {5, 5, 4}, {0, 5, -1}, {6, 5, -1}, {-3, 5, -1}, {1, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownZoneIndex(c.number, c.count), c.index) << c.number << "/" << c.count;
}
} // namespace

/*
 * Checks the art catalogue reader on CSV text: rows become entries found by id or by name, and a
 * row that breaks a rule is left out with a problem that names its line.
 */
#include "core/platform/ArtCatalogue.h"

#include <gtest/gtest.h>

namespace {
TEST(ArtCatalogue, ReadsRowsWithQuotedFields) {
    // The text opens with a byte order mark and mixes CRLF and LF endings. It has a blank line, a
    // quoted field holding a comma, doubled quotes and a line break, and a name padded with
    // blanks; three rows result.
    const auto cat = ParseArtCatalogue(
        "\xEF\xBB\xBFid,name,file,width,height,description\r\n"
        "3000,IDB_HOME_BG,pages/home.svg,860,640,\"Home background, with \"\"quotes\"\"\"\r\n"
        "\r\n"
        "165,IDB_DISK_A,disk-a.svg,297,220,\"two\nlines\"\n"
        "3060, IDB_POPUP_CLOSE ,close.svg,14,14,\n");
    EXPECT_TRUE(cat.problems.empty()) << cat.problems.front();
    ASSERT_EQ(cat.entries.size(), 3u);
    const ArtEntry* home = cat.Find(3000);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->file, "pages/home.svg");
    EXPECT_EQ(home->width, 860);
    EXPECT_EQ(cat.Find(165)->height, 220);
    // The name was written with blanks around it, yet a lookup by the bare name finds it.
    ASSERT_NE(cat.FindByName("IDB_POPUP_CLOSE"), nullptr);
    EXPECT_EQ(cat.FindByName("IDB_POPUP_CLOSE")->id, 3060);
    EXPECT_EQ(cat.Find(4), nullptr);
}

TEST(ArtCatalogue, RefusesBadRowsAndNamesTheirLines) {
    const auto cat = ParseArtCatalogue("id,name,file,width,height,description\n"
                                       "12,A,a.svg,10,10,ok\n"
                                       "x,B,b.svg,10,10,bad id\n"
                                       "12,C,c.svg,10,10,repeat\n"
                                       "13,D,../etc/passwd,10,10,escape\n"
                                       "14,E,/abs.svg,10,10,absolute\n"
                                       "15,F,f.svg,0,10,no size\n"
                                       "16,G\n"
                                       "17,H,sub/../h.svg,5,5,climbs\n");
    ASSERT_EQ(cat.entries.size(), 1u);
    EXPECT_EQ(cat.entries[0].id, 12);
    ASSERT_EQ(cat.problems.size(), 7u);
    EXPECT_EQ(cat.problems[0].rfind("line 3:", 0), 0u) << cat.problems[0];
    EXPECT_EQ(cat.problems[6].rfind("line 9:", 0), 0u) << cat.problems[6];
}
} // namespace

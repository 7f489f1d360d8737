/*
 * Checks that ChooseFontFace returns the first face in WantedFontFaces' ordered list that is also
 * installed, or an empty string when none is. Matching ignores case but returns the installed
 * spelling, as with "verdana". For other text Verdana ranks before Arial. For far-East text the
 * face for the language (21, 4 or 5 here) ranks ahead of other CJK faces, and Verdana is never
 * chosen.
 */
#include "core/platform/FontChoice.h"

#include <gtest/gtest.h>

namespace {
struct Case {
    const char* name;
    std::vector<std::string> installed;
    bool farEast;
    int language;
    std::string expected;

    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class FontChoiceTest : public ::testing::TestWithParam<Case> {};

TEST_P(FontChoiceTest, PicksTheFirstInstalledWantedFace) {
    const Case& c = GetParam();
    EXPECT_EQ(ChooseFontFace(c.installed, WantedFontFaces(c.farEast, c.language)), c.expected);
}

const Case kCases[] = {
    {"designed", {"Arial", "Verdana", "DejaVu Sans"}, false, 0, "Verdana"},
    {"fallback", {"DejaVu Sans", "Arial"}, false, 0, "Arial"},
    {"case", {"verdana"}, false, 0, "verdana"},
    {"platform", {"DejaVu Sans"}, false, 0, ""},
    {"japanese", {"Noto Sans CJK SC", "Noto Sans CJK JP"}, true, 21, "Noto Sans CJK JP"},
    {"traditional", {"Noto Sans CJK SC", "Noto Sans CJK TC"}, true, 4, "Noto Sans CJK TC"},
    {"simplified", {"Noto Sans CJK TC", "Noto Sans CJK SC"}, true, 5, "Noto Sans CJK SC"},
    {"any cjk", {"Verdana", "WenQuanYi Micro Hei"}, true, 21, "WenQuanYi Micro Hei"},
    {"no cjk", {"Verdana"}, true, 5, ""},
};

// Case names hold only letters and spaces, so replacing spaces is enough to make valid test names.
INSTANTIATE_TEST_SUITE_P(Faces, FontChoiceTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (c == ' ')
            c = '_';
    return n;
});
} // namespace

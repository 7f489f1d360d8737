/*
 * Checks BuildTermsRuns, which asks a lookup for each terms key in a fixed order and returns
 * styled text runs; the tests supply a lookup that echoes each key in angle brackets, or returns
 * empty for chosen keys.
 */
#include "core/lang/TermsText.h"

#include <gtest/gtest.h>

#include <map>

namespace {
// Every key reads as its own name, except those the table lacks.
std::vector<TermsRun> Build(const std::map<std::string, std::string>& missing = {}) {
    return BuildTermsRuns([&](std::string_view key) -> std::string {
        if (missing.count(std::string(key)))
            return {};
        return "<" + std::string(key) + ">";
    });
}

// Joins the runs' text and ignores their styles, so order and spacing can be compared as one
// string.
std::string Flatten(const std::vector<TermsRun>& runs) {
    std::string all;
    for (const auto& r : runs)
        all += r.text;
    return all;
}

// Paragraphs are split by a blank line, and from eula_05 on, keys are joined in pairs by one
// space, except eula_16_1, which stands alone.
TEST(TermsText, AppendsKeysInOrderWithTheirBreaks) {
    const std::string expected =
        "<eula_01>\n\n<eula_02>\n\n<eula_03>\n\n<eula_04>\n\n"
        "<eula_05> <eula_06>\n\n<eula_07> <eula_08>\n\n<eula_09> <eula_10>\n\n"
        "<eula_11> <eula_12>\n\n<eula_13> <eula_14>\n\n<eula_15> <eula_16>\n\n"
        "<eula_16_1>\n\n<eula_17> <eula_18>\n\n<eula_19> <eula_20>";
    EXPECT_EQ(Flatten(Build()), expected);
}

TEST(TermsText, StylesFollowTheInsertionFormat) {
    const auto runs = Build();
    auto styleOf = [&](const std::string& text) {
        for (const auto& r : runs)
            if (r.text == text)
                return r.style;
        ADD_FAILURE() << text << " missing";
        return TermsStyle::Body;
    };
    EXPECT_EQ(styleOf("<eula_01>"), TermsStyle::Title);
    EXPECT_EQ(runs[1], (TermsRun{"\n\n", TermsStyle::Title})); // appended before the switch
    for (const char* body : {"<eula_02>", "<eula_04>", "<eula_06>", "<eula_16_1>", "<eula_20>"})
        EXPECT_EQ(styleOf(body), TermsStyle::Body) << body;
    for (const char* heading : {"<eula_05>", "<eula_11>", "<eula_17>", "<eula_19>"})
        EXPECT_EQ(styleOf(heading), TermsStyle::Heading) << heading;
}

// An empty text removes the paragraph but not the breaks on either side, so four newlines remain
// between eula_16 and eula_17.
TEST(TermsText, MissingKeyLeavesOnlyItsBreaks) {
    const std::string text = Flatten(Build({{"eula_16_1", ""}}));
    EXPECT_NE(text.find("<eula_16>\n\n\n\n<eula_17>"), std::string::npos);
    EXPECT_EQ(text.find("eula_16_1"), std::string::npos);
}

TEST(TermsText, TitleAndParagraphGetOneBlankBetweenThem) {
    // Only eula_19 and eula_20 get text; the result is the last line, which holds just that pair.
    auto last = [](std::string title, std::string body) {
        const std::string all = Flatten(BuildTermsRuns([&](std::string_view key) {
            return key == "eula_19" ? title : key == "eula_20" ? body : std::string();
        }));
        return all.substr(all.find_last_of('\n') + 1);
    };
    // Whatever blanks surround the pair, exactly one space joins them, and an empty body leaves
    // the title with no trailing space.
    EXPECT_EQ(last("9. Law.", "Text."), "9. Law. Text.");
    EXPECT_EQ(last("9. Law. ", "Text."), "9. Law. Text.");
    EXPECT_EQ(last("9. Law.", " Text."), "9. Law. Text.");
    EXPECT_EQ(last("9. Law.", ""), "9. Law.");
}
} // namespace

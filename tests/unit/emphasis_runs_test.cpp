/*
 * Checks SplitEmphasisRuns, which cuts a text at <br> … </br> markers into runs, each flagged as
 * emphasised or plain, with the markers themselves removed. Each Case drives one parameterised
 * test, and the instantiation turns its name into the test name. The cases expect an unclosed
 * opening, a stray closing and an empty passage to vanish and merge their text into the plain run.
 * A second opening inside a passage is also ignored, and multibyte text is never split inside a
 * character.
 */
#include "core/lang/EmphasisRuns.h"

#include <gtest/gtest.h>

namespace {
struct Case {
    const char* name;
    const char* text;
    std::vector<EmphasisRun> runs;

    // gtest prints a parameter through PrintTo, so a failure shows the case name instead of a byte
    // dump of the run vector.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class EmphasisRunsTest : public ::testing::TestWithParam<Case> {};

TEST_P(EmphasisRunsTest, SplitsAtMarkers) {
    EXPECT_EQ(SplitEmphasisRuns(GetParam().text), GetParam().runs);
}

const Case kCases[] = {
    {"plain", "no markers", {{"no markers", false}}},
    {"empty", "", {}},
    {"middle",
     "Select your NVR, then click <br>\"Next\".</br> If you have",
     {{"Select your NVR, then click ", false}, {"\"Next\".", true}, {" If you have", false}}},
    {"leading", "<br>Bold</br> rest", {{"Bold", true}, {" rest", false}}},
    {"two", "a<br>b</br>c<br>d</br>", {{"a", false}, {"b", true}, {"c", false}, {"d", true}}},
    {"unclosed", "a <br>b <br>c", {{"a b c", false}}},
    {"stray close", "a</br>b", {{"ab", false}}},
    {"nested open", "<br>x<br>y</br>z", {{"xy", true}, {"z", false}}},
    {"empty passage", "a<br></br>b", {{"ab", false}}},
    {"multibyte", "日本<br>語</br>", {{"日本", false}, {"語", true}}},
};

// gtest test names may hold only letters, digits and underscores, so every other byte becomes '_'.
// The unsigned char cast keeps isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Texts, EmphasisRunsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });
} // namespace

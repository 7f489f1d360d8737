/*
 * Checks the text helpers used on replies: ReplyParser splits a reply into key/value pairs or
 * plain lines and looks entries up by key or index, ParseNumber reads integers, and
 * EscapeQueryValue percent-encodes values placed in a request.
 */
#include "core/codec/QueryEscape.h"
#include "core/net/ReplyParser.h"

#include <gtest/gtest.h>

namespace {
// Of the eight pieces, the empty one and the one without '=' are dropped, leaving six; a later
// duplicate key never overrides the first, and ValueAt counts only the kept pairs.
TEST(ReplyParser, PairsSplitAtTheFirstEqualsSignAndKeepValuesRaw) {
    ReplyParser p("status=3\r\nportal_url=https://p.example/a?b=c\r\n\r\nno equals here\r\n"
                  "Status=9\r\n name = spaced \r\nstatus=4\r\nempty=");
    EXPECT_EQ(p.SplitPairs("\r\n"), 6);
    EXPECT_EQ(p.Value("status"), "3"); // first of two, case-sensitive
    EXPECT_EQ(p.Value("portal_url"), "https://p.example/a?b=c");
    EXPECT_EQ(p.Value(" name "), " spaced "); // nothing trimmed
    EXPECT_EQ(p.Value("empty"), "");
    EXPECT_EQ(p.Value("missing"), "");
    EXPECT_EQ(p.ValueAt(1), "https://p.example/a?b=c");
    EXPECT_EQ(p.ValueAt(6), "");
    EXPECT_EQ(p.ValueAt(-1), "");
    EXPECT_EQ(p.Number("status"), 3);
    EXPECT_EQ(p.Number("missing"), 0);
}

// Empty text gives -1 while text made only of separators gives 0, and each Load drops the entries
// of the split before it.
TEST(ReplyParser, EmptyTextAndNewSplitsReplaceEntries) {
    ReplyParser p("a=1\r\nb=2");
    EXPECT_EQ(p.SplitPairs("\r\n"), 2);
    p.Load("");
    EXPECT_EQ(p.SplitPairs("\r\n"), -1);
    EXPECT_EQ(p.Value("a"), "");
    EXPECT_EQ(p.SplitLines("\r\n"), -1);

    p.Load("\r\n\r\n");
    EXPECT_EQ(p.SplitPairs("\r\n"), 0);
    EXPECT_EQ(p.SplitLines("\r\n"), 0);
}

TEST(ReplyParser, LinesKeepEveryNonEmptyPieceInOrder) {
    ReplyParser p("cam1;a=b\r\n\r\ncam2\r\ncam3"); // the last line without "\r\n"
    ASSERT_EQ(p.SplitLines("\r\n"), 3);
    EXPECT_EQ(p.ValueAt(0), "cam1;a=b");
    EXPECT_EQ(p.ValueAt(2), "cam3");
    EXPECT_EQ(p.Value(""), "cam1;a=b");
}

// Overflow saturates at the int limits, and "0x10" reads as 0 because reading stops at the 'x'.
TEST(ReplyParser, NumbersAreReadLikeAtoi) {
    const std::pair<const char*, int> cases[] = {
        {"42", 42},        {"  7", 7},          {"-3", -3},   {"+5", 5},
        {"12abc", 12},     {"abc", 0},          {"", 0},      {"0x10", 0},
        {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(ReplyParser::ParseNumber(text), number) << '"' << text << '"';
}

// Only the listed bytes are escaped, each as % and two upper-case hex digits per byte; '=', '/',
// ':' and the other characters in the last row pass unchanged.
TEST(QueryEscape, OnlyCharactersThatWouldChangeTheRequestAreEscaped) {
    const std::pair<const char*, const char*> cases[] = {
        {"pass#word", "pass%23word"},     // would end the target
        {"50%off", "50%25off"},           // would start an escape
        {"a&pass=x", "a%26pass=x"},       // would add a field
        {"a+b@c.de", "a%2Bb@c.de"},       // read as a blank by the peer
        {"my cam?", "my%20cam%3F"},       // blank and question mark
        {"tab\there\r\n", "tab%09here%0D%0A"},
        {"caf\xc3\xa9", "caf%C3%A9"},     // non-ASCII bytes of the device text
        {"YWRtaW4=", "YWRtaW4="},         // Base64 padding stays raw
        {"a/b=c:d~e!*'()", "a/b=c:d~e!*'()"},
    };
    for (const auto& [value, sent] : cases)
        EXPECT_EQ(EscapeQueryValue(value), sent) << '"' << value << '"';
}
} // namespace

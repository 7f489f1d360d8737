#include "core/codec/TerminalEscape.h"

#include <gtest/gtest.h>

#include <string>

namespace {
TEST(TerminalEscape, DeviceTextCannotDriveTheTerminal) {
    const struct {
        const char* name;
        std::string text;
        std::string line;  // one-line field
        std::string body;  // text body
    } cases[] = {
        {"plain", "KVR-880X", "KVR-880X", "KVR-880X"},
        {"colour and clear screen", "KVR\x1b[31m\x1b[2J", "KVR\\x1b[31m\\x1b[2J",
         "KVR\\x1b[31m\\x1b[2J"},
        {"window title", "\x1b]0;owned\x07", "\\x1b]0;owned\\x07", "\\x1b]0;owned\\x07"},
        {"C1 CSI as UTF-8", "A\xc2\x9b" "2J", "A\\xc2\\x9b2J", "A\\xc2\\x9b2J"},
        {"lone C1 byte", "A\x9b" "2J", "A\\x9b2J", "A\\x9b2J"},
        {"DEL and backspace", "ab\x7f\x08", "ab\\x7f\\x08", "ab\\x7f\\x08"},
        {"backslash stays apart from escapes", "a\\x1b", "a\\\\x1b", "a\\\\x1b"},
        {"accents and CJK pass", "Caméra 日本 \xf0\x9f\x93\xb7", "Caméra 日本 \xf0\x9f\x93\xb7",
         "Caméra 日本 \xf0\x9f\x93\xb7"},
        {"overlong and surrogate forms", "\xc0\xaf\xed\xa0\x80", "\\xc0\\xaf\\xed\\xa0\\x80",
         "\\xc0\\xaf\\xed\\xa0\\x80"},
        {"cut sequence at the end", "ab\xe6\x97", "ab\\xe6\\x97", "ab\\xe6\\x97"},
        {"line ends", "a=1\r\nb=2\n\tc\rd", "a=1\\r\\nb=2\\n\\tc\\rd", "a=1\r\nb=2\n\tc\\rd"},
        {"NUL", std::string("a\0b", 3), "a\\x00b", "a\\x00b"},
        {"right-to-left override", "Tokyo\u202e)00:90+", "Tokyo\\u202e)00:90+",
         "Tokyo\\u202e)00:90+"},
        {"isolates, marks and pops", "\u2066a\u2069\u200e\u200f\u202a\u202c\u061c",
         "\\u2066a\\u2069\\u200e\\u200f\\u202a\\u202c\\u061c",
         "\\u2066a\\u2069\\u200e\\u200f\\u202a\\u202c\\u061c"},
        {"neighbours of the marks pass", "\u200d\u2010\u2065\u206a", "\u200d\u2010\u2065\u206a",
         "\u200d\u2010\u2065\u206a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeForTerminal(c.text), c.line) << c.name;
        EXPECT_EQ(EscapeForTerminal(c.text, TerminalLines::kKeep), c.body) << c.name;
    }
}

// A body arrives in pieces: a UTF-8 character or CR LF cut between two pieces comes out as if
// it had come whole.
TEST(TerminalEscape, PiecesJoinLikeTheWholeText) {
    // The text mixes a three-byte character, CR LF, an escape sequence, a C1 code in UTF-8, an
    // accented letter and a final lone CR, so the cut points split several kinds of sequence.
    const std::string text = "\xe6\x97\xa5\r\n\x1b[0m\xc2\x9b\xc3\xa9\r";
    const std::string whole = EscapeForTerminal(text, TerminalLines::kKeep);
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        std::string out, pending = text.substr(0, cut);
        // With true, the call consumes only complete input and leaves an unfinished tail of at
        // most three bytes to be joined with the next piece.
        pending.erase(0, EscapeForTerminal(pending, TerminalLines::kKeep, true, out));
        EXPECT_LE(pending.size(), 3u);
        pending += text.substr(cut);
        // The false call is final and must consume everything, including any tail held back
        // before.
        EXPECT_EQ(EscapeForTerminal(pending, TerminalLines::kKeep, false, out), pending.size());
        EXPECT_EQ(out, whole) << "cut at " << cut;
    }
}
} // namespace

// Configuration replies of any content through ReplyParser: pairs, lines, values and numbers,
// with the separators the callers use and with odd ones.
#include "FuzzCheck.h"
#include "core/net/ReplyParser.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <charconv>
#include <climits>

namespace {
// The separators the callers pass. An index one past the end of this table makes the test use a
// random separator of up to four bytes instead, which may be empty.
const char* const kSeparators[] = {"\r\n", "&", ";", "\n", "=", "\r\n\r\n"};

// Checks ParseNumber against std::from_chars only for text of 1 to 30 digits; any other text is
// only parsed. For example, "007" must read as 7 and "2147483648" as INT_MAX. A 30-digit text
// overflows long long, so from_chars reports result_out_of_range and the clamp is expected.
void CheckNumber(std::string_view text) {
    const int n = ReplyParser::ParseNumber(text);
    // A plain decimal that fits an int must read as itself; one that does not is clamped.
    if (!text.empty() && text.size() <= 30 && text.find_first_not_of("0123456789") == text.npos) {
        long long expect = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), expect);
        if (ec == std::errc() && expect <= INT_MAX)
            FUZZ_CHECK(n == expect);
        else
            FUZZ_CHECK(n == INT_MAX);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // The range is inclusive, so pick can equal the table's size, which chooses a random
    // separator.
    const size_t pick = in.ConsumeIntegralInRange<size_t>(0, std::size(kSeparators));
    const std::string separator = pick < std::size(kSeparators) ? kSeparators[pick]
                                                                : in.ConsumeRandomLengthString(4);
    const std::string name = in.ConsumeRandomLengthString(16);
    const std::string text = in.ConsumeRemainingBytesAsString();

    ReplyParser parser(text);
    const int pairs = parser.SplitPairs(separator);
    // An empty text must give -1. Any other text must return the same count that Count() then
    // reports.
    FUZZ_CHECK(text.empty() ? pairs == -1 : pairs == parser.Count());
    size_t total = 0;
    for (int i = 0; i < parser.Count(); ++i)
        total += parser.ValueAt(i).size();
    // The values are pieces of the text, so together they can never be longer than it.
    FUZZ_CHECK(total <= text.size());
    // Indices below zero or past the end must give an empty string rather than fail.
    FUZZ_CHECK(parser.ValueAt(-1).empty() && parser.ValueAt(parser.Count()).empty());
    const std::string value = parser.Value(name);
    FUZZ_CHECK(value.size() <= text.size());
    if (!separator.empty())
        FUZZ_CHECK(value.find(separator) == std::string::npos);
    // The looked-up value is also fed to the number check; the Number(name) call below only has to
    // run without failing.
    CheckNumber(value);
    parser.Number(name);

    // SplitLines splits the same parser again and replaces the pairs. Its lines must all be
    // non-empty unless the separator is empty.
    const int lines = parser.SplitLines(separator);
    FUZZ_CHECK(text.empty() ? lines == -1 : lines == parser.Count());
    for (int i = 0; i < parser.Count(); ++i)
        FUZZ_CHECK(!parser.ValueAt(i).empty() || separator.empty());
    CheckNumber(text);
    return 0;
}

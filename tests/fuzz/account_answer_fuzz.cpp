// Whatever arrives on the command channel while an account command waits: the decision it
// makes, against the header fields read independently here.
#include "FuzzCheck.h"
#include "core/discovery/AccountCommand.h"
#include "core/discovery/CommandChannel.h"
#include "core/discovery/DiscoveryDatagram.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6)
        return 0;
    MacBytes target;
    std::memcpy(target.data(), data, 6);
    // An exact-size copy, so reading a byte past the answer is caught.
    const std::vector<uint8_t> answer(data + 6, data + size);
    const uint8_t* a = answer.empty() ? target.data() : answer.data();
    const AnswerDecision d = DecideAnswer(a, answer.size(), target);

    if (d.verdict == AnswerVerdict::Ignore)
        FUZZ_CHECK(!d.setsResult && !d.keepInfo && !d.keepSearch);
    FUZZ_CHECK(!(d.keepInfo && d.keepSearch));
    if (d.keepInfo || d.keepSearch)
        FUZZ_CHECK(d.verdict == AnswerVerdict::Success);
    if (answer.size() >= 18) {
        FUZZ_CHECK(d.opcode == (answer[4] | answer[5] << 8));
        if (d.verdict == AnswerVerdict::Success)
            FUZZ_CHECK((answer[16] | answer[17] << 8) == 0);
    }
    if (d.keepSearch)
        FUZZ_CHECK(answer.size() >= kMacOffset + 6 &&
                   std::memcmp(&answer[kMacOffset], target.data(), 6) == 0);

    // What a page shows for the state this answer leads to.
    const int state = d.verdict == AnswerVerdict::Success ? CHANNEL_READY : CHANNEL_FAILED;
    const int shown = CommandChannel::Summary(state, d.result, d.setsResult);
    if (d.verdict == AnswerVerdict::Failure)
        FUZZ_CHECK(shown == -2);
    return 0;
}

// WWW-Authenticate values of any content: the challenge parser, and for every Digest challenge
// the client takes, the Authorization line it builds from hostile user, password and target.
#include "FuzzCheck.h"
#include "core/net/AuthChallenge.h"
#include "core/net/DigestAuth.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {
// A pinned client nonce keeps every run of an input the same.
class FixedRandom : public RandomSource {
public:
    uint32_t Draw(uint32_t bound) override { return 7 % bound; }
};

void CheckLine(const std::string& line) {
    FUZZ_CHECK(line.rfind("Authorization: Digest ", 0) == 0);
    // One header line: nothing in it may end the line or the header block.
    for (const char c : line)
        FUZZ_CHECK(c != '\r' && c != '\n' && c != '\0');
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string user = in.ConsumeRandomLengthString(40);
    const std::string password = in.ConsumeRandomLengthString(40);
    const std::string uri = in.ConsumeRandomLengthString(80);
    const std::string value = in.ConsumeRemainingBytesAsString();

    for (const AuthChallenge& c : ParseAuthChallenges(value)) {
        FUZZ_CHECK(!c.scheme.empty());
        for (const auto& [name, v] : c.params) {
            FUZZ_CHECK(name.size() <= value.size() && v.size() <= value.size());
            FUZZ_CHECK(c.Param(name).has_value());
        }
        if (!c.IsScheme("Digest"))
            continue;
        FixedRandom random;
        DigestAuth auth(&random);
        std::string why;
        const bool answerable = DigestAuth::CanAnswer(c, &why);
        FUZZ_CHECK(auth.Take(c) == answerable);
        FUZZ_CHECK(answerable == auth.Refusal().empty());
        std::string line = "untouched";
        const bool built = auth.BuildAuthorization(line, user, password, "GET", uri);
        if (!answerable)
            FUZZ_CHECK(!built);
        if (built) {
            CheckLine(line);
            FUZZ_CHECK(auth.NonceCount() == 1 && auth.NonceCountText() == "00000001");
        } else {
            FUZZ_CHECK(line == "untouched");
        }
    }

    // The text after "Digest " straight into the client, as HttpGet hands it over.
    FixedRandom random;
    DigestAuth auth(&random);
    if (auth.ParseChallenge(value)) {
        std::string line;
        if (auth.BuildAuthorization(line, user, password, "GET", uri))
            CheckLine(line);
    }
    if (const auto params = ParseAuthParams(value))
        FUZZ_CHECK(params->params.size() <= value.size());
    return 0;
}

#include "core/net/DigestAuth.h"

#include <gtest/gtest.h>

#include <string>

namespace {
struct FixedClock : SecondsClock {
    int64_t now = 1700000000;
    int64_t NowSeconds() const override { return now; }
};

// Draws 0, 1, 2, ... so the client nonce is the first 32 alphabet characters.
struct CountingRandom : RandomSource {
    uint32_t next = 0;
    void Seed(uint32_t) override { next = 0; }
    uint32_t Draw(uint32_t bound) override { return next++ % bound; }
};

constexpr const char* kPinnedNonce = "0123456789abcdefghijklmnopqrstuv";
constexpr const char* kChallenge = R"(realm="NVR", nonce="abc", qop="auth", algorithm=MD5)";

struct DigestFixture : ::testing::Test {
    FixedClock clock;
    CountingRandom random;
    DigestAuth digest{clock, &random};

    std::string Header(const char* uri = "/config/datetime") {
        std::string line;
        EXPECT_TRUE(digest.BuildAuthorization(line, "admin", "123456", "GET", uri));
        return line;
    }
};

// Expected responses were computed independently (Python hashlib) from the formula.
TEST_F(DigestFixture, ExactHeaderBytesAndDecimalNonceCount) {
    digest.ParseChallenge(kChallenge);
    EXPECT_EQ(digest.Realm(), "NVR");
    EXPECT_EQ(digest.Nonce(), "abc");
    EXPECT_EQ(digest.Qop(), "auth");
    EXPECT_EQ(digest.Algorithm(), "MD5");
    EXPECT_EQ(digest.ClientNonce(), kPinnedNonce);

    EXPECT_EQ(Header(), "Authorization: Digest username=\"admin\",realm=\"NVR\",nonce=\"abc\","
                        "uri=\"/config/datetime\",cnonce=\"0123456789abcdefghijklmnopqrstuv\","
                        "nc=00000001,algorithm=MD5,"
                        "response=\"a7ea49c30d890483a3f27ed80f54dca5\",qop=\"auth\"");
    // Without a new challenge the count advances and the client nonce stays.
    const std::string second = Header();
    EXPECT_NE(second.find(",nc=00000002,"), std::string::npos) << second;
    EXPECT_NE(second.find("response=\"1c7f9271f2feb1507fc3550846115955\""), std::string::npos);
    EXPECT_NE(second.find(kPinnedNonce), std::string::npos);
    for (int i = 3; i <= 10; ++i)
        Header();
    // Decimal, not the hexadecimal 0000000a.
    EXPECT_EQ(digest.NonceCountText(), "00000010");

    // A new challenge restarts the count.
    digest.ParseChallenge(kChallenge);
    EXPECT_NE(Header().find(",nc=00000001,"), std::string::npos);
}

TEST_F(DigestFixture, ChallengeTokenRules) {
    struct Case {
        const char* name;
        const char* first;  // challenge before
        const char* second; // challenge after
        const char* realm;
        const char* nonce;
        const char* qop;
        const char* algorithm;
    };
    const Case cases[] = {
        {"quoted two-word realm keeps its first word", R"(realm="My NVR", nonce="n1")", "",
         "My", "n1", "", ""},
        {"omitted names keep earlier values", kChallenge, R"(nonce="n2")", "NVR", "n2", "auth",
         "MD5"},
        {"names are case-sensitive", R"(Realm="X", NONCE="y", nonce="z")", "", "", "z", "", ""},
        {"value keeps further = and loses quotes and commas", R"(nonce="a=b,c"",)", "", "",
         "a=bc", "", ""},
        {"double spaces and bare words are skipped", R"(stale  realm="R"  junk qop=auth-int)",
         "", "R", "", "auth-int", ""},
    };
    for (const Case& c : cases) {
        DigestAuth d(clock, &random);
        d.ParseChallenge(c.first);
        d.ParseChallenge(c.second);
        EXPECT_EQ(d.Realm(), c.realm) << c.name;
        EXPECT_EQ(d.Nonce(), c.nonce) << c.name;
        EXPECT_EQ(d.Qop(), c.qop) << c.name;
        EXPECT_EQ(d.Algorithm(), c.algorithm) << c.name;
    }
}

TEST_F(DigestFixture, EmptyQopStillUsesTheQopFormAndQuotesIt) {
    digest.ParseChallenge(R"(realm="NVR", nonce="abc", algorithm=MD5)");
    std::string line;
    ASSERT_TRUE(digest.BuildAuthorization(line, "admin", "123456", "GET", "/x?a=1"));
    EXPECT_NE(line.find("response=\"e1fb91a74bc241c9fc974d30470dff26\",qop=\"\""),
              std::string::npos)
        << line;
}

TEST_F(DigestFixture, InputsBeyondTheBoundsGiveNoHeader) {
    digest.ParseChallenge(kChallenge);
    std::string line = "untouched";
    // user:realm:password is exactly 255 bytes: fits.
    const std::string fits(255 - std::string(":NVR:").size() - 1, 'p');
    EXPECT_TRUE(digest.BuildAuthorization(line, "a", fits, "GET", "/"));
    line = "untouched";
    EXPECT_FALSE(digest.BuildAuthorization(line, "a", fits + "p", "GET", "/"));
    EXPECT_EQ(line, "untouched");
    // The response input: nonce and qop from the server must leave room in 255 bytes.
    DigestAuth greedy(clock, &random);
    greedy.ParseChallenge("nonce=\"" + std::string(120, 'n') + "\" qop=" + std::string(40, 'q'));
    EXPECT_FALSE(greedy.BuildAuthorization(line, "a", "b", "GET", "/"));
    // Everything but the target passes 399 characters.
    EXPECT_FALSE(digest.BuildAuthorization(line, std::string(240, 'u'), "p", "GET", "/"));
    EXPECT_EQ(line, "untouched");
    // The target is ours and goes whole, up to 4096 bytes: an add-camera target is long.
    const std::string target = "/config/addavdev?avdevid=0&" + std::string(400, 'v');
    EXPECT_TRUE(digest.BuildAuthorization(line, "admin", "pw", "GET", target));
    EXPECT_NE(line.find("uri=\"" + target + "\""), std::string::npos);
    line = "untouched";
    EXPECT_FALSE(digest.BuildAuthorization(line, "admin", "pw", "GET", "/" + std::string(4096, 'v')));
    EXPECT_EQ(line, "untouched");
}

TEST_F(DigestFixture, ControlCharactersNeverReachTheHeaderLine) {
    digest.ParseChallenge("realm=\"NVR\rX-Injected: 1\" nonce=\"abc\"");
    std::string line = "untouched";
    EXPECT_FALSE(digest.BuildAuthorization(line, "admin", "pw", "GET", "/"));
    EXPECT_EQ(line, "untouched");
}

TEST(DigestClientNonce, ThirtyTwoLowerCaseCharactersSeededByTheSecond) {
    FixedClock clock;
    DigestAuth a(clock), b(clock);
    a.ParseChallenge("nonce=\"x\"");
    b.ParseChallenge("nonce=\"x\"");
    ASSERT_EQ(a.ClientNonce().size(), 32u);
    EXPECT_EQ(a.ClientNonce().find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz"),
              std::string::npos)
        << a.ClientNonce();
    // Same second, same nonce; another second, another nonce.
    EXPECT_EQ(a.ClientNonce(), b.ClientNonce());
    clock.now += 1;
    b.ParseChallenge("nonce=\"x\"");
    EXPECT_NE(a.ClientNonce(), b.ClientNonce());
    // Before lower-casing the upper-case half of the alphabet is reachable.
    std::string raw;
    for (int i = 0; i < 20; ++i, clock.now += 7)
        raw += a.MakeClientNonce();
    EXPECT_NE(raw.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
}
} // namespace

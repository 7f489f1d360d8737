/*
 * Tests the Digest client. DigestAuth reads one challenge with ParseChallenge and keeps realm,
 * nonce, qop, algorithm, opaque, stale and userhash from it. BuildAuthorization then writes the
 * whole Authorization header line with a client nonce and a decimal nonce count that restarts with
 * each new challenge. CountingRandom makes the client nonce predictable so exact header bytes can
 * be compared, and DigestServerSide with DigestAnswerIsRight checks answers as a server would.
 * ParseAuthChallenges, which splits a header value holding several challenges, is tested at the
 * end.
 */
#include "DigestOracle.h"
#include "core/net/AuthChallenge.h"
#include "core/net/DigestAuth.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {
// Draws 0, 1, 2, ... so the first client nonce is the first 32 alphabet characters.
struct CountingRandom : RandomSource {
    // Wraps modulo the bound, so each draw walks the alphabet in order; setting next back to 0
    // replays the same client nonce.
    uint32_t next = 0;
    uint32_t Draw(uint32_t bound) override { return next++ % bound; }
};

constexpr const char* kPinnedNonce = "0123456789abcdefghijklmnopqrstuv";
// Written without the leading scheme word, because ParseChallenge takes only the text after
// "Digest ".
constexpr const char* kChallenge = R"(realm="NVR", nonce="abc", qop="auth", algorithm=MD5)";

// The DigestAuth object holds a pointer to this fixture's random source, so a test can rewind
// random.next; the client nonce is drawn when a challenge is parsed.
struct DigestFixture : ::testing::Test {
    CountingRandom random;
    DigestAuth digest{&random};

    // A failed build is recorded as a test failure, and the still-empty line is returned so the
    // caller's comparisons fail visibly too.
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

    // Fields come in a fixed order: username, realm, nonce, uri, cnonce, nc, algorithm, response,
    // qop, with algorithm unquoted and qop quoted.
    EXPECT_EQ(Header(), "Authorization: Digest username=\"admin\",realm=\"NVR\",nonce=\"abc\","
                        "uri=\"/config/datetime\",cnonce=\"0123456789abcdefghijklmnopqrstuv\","
                        "nc=00000001,algorithm=MD5,"
                        "response=\"a7ea49c30d890483a3f27ed80f54dca5\",qop=\"auth\"");
    // Without a new challenge the count advances and the client nonce stays.
    const std::string second = Header();
    // Only nc changes between the two lines, yet the response differs, because the count is part
    // of the hashed input.
    EXPECT_NE(second.find(",nc=00000002,"), std::string::npos) << second;
    EXPECT_NE(second.find("response=\"1c7f9271f2feb1507fc3550846115955\""), std::string::npos);
    EXPECT_NE(second.find(kPinnedNonce), std::string::npos);
    // Eight more headers bring the count to 10, which is written as eight decimal digits.
    for (int i = 3; i <= 10; ++i)
        Header();
    // Decimal, not the hexadecimal 0000000a.
    EXPECT_EQ(digest.NonceCountText(), "00000010");

    // A new challenge restarts the count.
    digest.ParseChallenge(kChallenge);
    EXPECT_NE(Header().find(",nc=00000001,"), std::string::npos);
}

// Challenges as servers write them. Each one stands alone: what it omits is not kept from the
// challenge before.
TEST_F(DigestFixture, ChallengesAsServersWriteThem) {
    struct Case {
        const char* name;
        std::string challenge; // after "Digest "
        const char* realm;
        std::string nonce;
        const char* qop;
        const char* algorithm;
        std::string opaque;
        bool stale;
        const char* refusal; // part of the reason, "" when answered
    };
    // Refused challenges still expose what was read. An unknown algorithm keeps its name along
    // with realm and nonce. An unreadable or overlong challenge leaves realm and nonce empty and
    // the algorithm at MD5.
    const Case cases[] = {
        {"the recorder's form", kChallenge, "NVR", "abc", "auth", "MD5", "", false, ""},
        {"qop list chooses auth", R"(realm="R", nonce="n", qop="auth,auth-int")", "R", "n",
         "auth", "MD5", "", false, ""},
        {"auth second in the list, blanks inside",
         R"(realm="R", nonce="n", qop=" auth-int , auth ")", "R", "n", "auth", "MD5", "", false,
         ""},
        {"no blanks after commas, names in any case",
         R"(REALM="R",Nonce="n",QoP="auth",ALGORITHM=md5,Opaque="o")", "R", "n", "auth", "md5",
         "o", false, ""},
        {"quoted commas, escaped quotes and a two-word realm",
         R"(realm="Front door, \"east\"", nonce="a,b=c", qop="auth")", "Front door, \"east\"",
         "a,b=c", "auth", "MD5", "", false, ""},
        {"blanks around =", R"(realm = "R" , nonce= n , qop =auth)", "R", "n", "auth", "MD5",
         "", false, ""},
        {"unknown names are ignored", R"(domain="/ /config", realm="R", nonce="n", userhash=false)",
         "R", "n", "", "MD5", "", false, ""},
        {"stale in any case", R"(realm="R", nonce="n2", qop="auth", stale=TRUE)", "R", "n2",
         "auth", "MD5", "", true, ""},
        {"stale=false", R"(realm="R", nonce="n2", stale="false")", "R", "n2", "", "MD5", "",
         false, ""},
        {"MD5-sess", R"(realm="R", nonce="n", qop="auth", algorithm=MD5-sess)", "R", "n", "auth",
         "MD5-sess", "", false, ""},
        {"a long challenge", "realm=\"R\", nonce=\"" + std::string(1500, 'n') +
                                 "\", opaque=\"" + std::string(1500, 'o') + "\", qop=\"auth\"",
         "R", std::string(1500, 'n'), "auth", "MD5", std::string(1500, 'o'), false, ""},
        {"an algorithm in any letter case", R"(realm="R", nonce="n", algorithm=sha-512-256-SESS)",
         "R", "n", "", "sha-512-256-SESS", "", false, ""},
        {"an unknown algorithm is refused", R"(realm="R", nonce="n", algorithm=SHA-512)", "R",
         "n", "", "SHA-512", "", false, "SHA-512"},
        {"a bare -sess is refused", R"(realm="R", nonce="n", algorithm=-sess)", "R", "n", "",
         "-sess", "", false, "-sess"},
        {"auth-int alone is refused", R"(realm="R", nonce="n", qop="auth-int")", "R", "n", "",
         "MD5", "", false, "auth-int"},
        {"no nonce is refused", R"(realm="R", qop="auth")", "R", "", "", "MD5", "", false,
         "nonce"},
        {"an unterminated quote is refused", R"(realm="R", nonce="n)", "", "", "", "MD5", "",
         false, "could not be read"},
        {"beyond the bound", "realm=\"R\", nonce=\"" + std::string(DigestAuth::kChallengeLimit, 'n') +
                                 "\"",
         "", "", "", "MD5", "", false, "too long"},
    };
    // Each case starts from a fresh object primed with an "old" challenge, so a field the case
    // omits shows whether parsing cleared it or kept the old value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DigestAuth d(&random);
        d.ParseChallenge(R"(realm="old", nonce="old", qop="auth", opaque="old")");
        // ParseChallenge returns true exactly when the case expects no refusal.
        EXPECT_EQ(d.ParseChallenge(c.challenge), std::string(c.refusal).empty());
        EXPECT_EQ(d.Realm(), c.realm);
        EXPECT_EQ(d.Nonce(), c.nonce);
        EXPECT_EQ(d.Qop(), c.qop);
        EXPECT_EQ(d.Algorithm(), c.algorithm);
        EXPECT_EQ(d.Stale(), c.stale);
        // Every string contains "", so this check also passes for accepted cases; for refused ones
        // it requires the given words in the reason.
        EXPECT_NE(d.Refusal().find(c.refusal), std::string::npos) << d.Refusal();
        std::string line = "untouched";
        // A refused challenge must also make BuildAuthorization fail. Opaque is echoed only when
        // this challenge carried one, so the primed "old" opaque must never reappear.
        EXPECT_EQ(d.BuildAuthorization(line, "admin", "pw", "GET", "/"),
                  std::string(c.refusal).empty());
        if (!c.opaque.empty())
            EXPECT_NE(line.find(",opaque=\"" + c.opaque + "\""), std::string::npos) << line;
        else
            EXPECT_EQ(line.find("opaque"), std::string::npos) << line;
    }
}

// The worked example published with SHA-256 Digest: the same exchange answered with SHA-256
// and with MD5, the client nonce taken from the example.
TEST_F(DigestFixture, PublishedMufasaExample) {
    // qop offers auth and auth-int; the expected line shows that the client answers with auth.
    const std::string challenge = R"(realm="http-auth@example.org", qop="auth, auth-int", )"
                                  R"(nonce="7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v", )"
                                  R"(opaque="FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS")";
    const std::pair<const char*, const char*> answers[] = {
        {"SHA-256", "753927fa0e85d155564e2e272a28d1802ca10daf4496794697cf8db5856cb6c1"},
        {"MD5", "8ca523f5e9506fed4657c9700eebdbec"},
    };
    // Each algorithm parses the challenge again, which restarts the count, so both lines carry
    // nc=00000001.
    for (const auto& [algorithm, response] : answers) {
        SCOPED_TRACE(algorithm);
        ASSERT_TRUE(digest.ParseChallenge(challenge + ", algorithm=" + algorithm));
        // Set after parsing, so the header uses the example's client nonce instead of a drawn one.
        ASSERT_TRUE(digest.SetClientNonce("f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ"));
        std::string line;
        ASSERT_TRUE(
            digest.BuildAuthorization(line, "Mufasa", "Circle of Life", "GET", "/dir/index.html"));
        const std::string expected =
            std::string("Authorization: Digest username=\"Mufasa\",realm=\"http-auth@example.org\","
                        "nonce=\"7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v\","
                        "uri=\"/dir/index.html\","
                        "cnonce=\"f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ\",nc=00000001,"
                        "algorithm=") +
            algorithm + ",response=\"" + response +
            "\",qop=\"auth\",opaque=\"FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS\"";
        EXPECT_EQ(line, expected);
    }
    // A client nonce that would need quoting or could break the line is not taken.
    const std::string before = digest.ClientNonce();
    // The rejected inputs are empty, a blank, a quote, a backslash, CR LF, bytes above ASCII, and
    // one byte more than kClientNonceLimit. Each refusal must leave the earlier nonce in place,
    // which is checked after the loop.
    for (std::string bad : {std::string(), std::string("a b"), std::string("a\"b"),
                            std::string("a\\b"), std::string("a\r\nb"), std::string("\xc3\xa9"),
                            std::string(DigestAuth::kClientNonceLimit + 1, 'c')})
        EXPECT_FALSE(digest.SetClientNonce(bad)) << bad;
    EXPECT_EQ(digest.ClientNonce(), before);
}

// Each algorithm, with and without the session form and userhash, as a server using OpenSSL
// checks it, for the first and a later answer to the same challenge.
TEST_F(DigestFixture, ShaAlgorithmsAnswerAsTheServerChecks) {
    struct Case {
        const char* algorithm;
        bool userhash;
    };
    // Algorithm names match regardless of letter case ("Sha-256"), and userhash is tried with MD5
    // as well as with the SHA forms.
    const Case cases[] = {
        {"SHA-256", false},          {"SHA-256-sess", false}, {"SHA-512-256", false},
        {"SHA-512-256-sess", false}, {"Sha-256", false},      {"SHA-256", true},
        {"SHA-512-256-sess", true},  {"MD5", true},           {"MD5-sess", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.algorithm) + (c.userhash ? " userhash" : ""));
        // The realm holds an escaped quote and a comma, and qop lists auth-int first, so parsing
        // and quoting are exercised along with hashing.
        const std::string challenge = std::string(R"(realm="Cam \"7\", yard", nonce="n-1", )") +
                                      R"(qop="auth-int, auth", opaque="op", algorithm=)" +
                                      c.algorithm + (c.userhash ? ", userhash=TRUE" : "");
        const auto parsed = ParseAuthChallenges("Digest " + challenge);
        ASSERT_EQ(parsed.size(), 1u);
        // Both parsers must accept this challenge: CanAnswer judges the split form from
        // ParseAuthChallenges, and ParseChallenge reads the bare text.
        EXPECT_TRUE(DigestAuth::CanAnswer(parsed[0]));
        ASSERT_TRUE(digest.ParseChallenge(challenge)) << digest.Refusal();
        EXPECT_EQ(digest.Userhash(), c.userhash);

        // The server side is given the realm as plain text without escapes, the same nonce and
        // opaque, and the case's algorithm. Its userhash flag is set to match the challenge.
        DigestServerSide server("Cam \"7\", yard", "n-1", "op", false, c.algorithm);
        server.userhash = c.userhash;
        // Two targets answer the same challenge in turn, so the second carries nc=00000002. It
        // also contains "?" and a blank, and the password holds a quote and a colon.
        for (const char* target : {"/config/datetime", "/a?b=c d"}) {
            std::string line;
            ASSERT_TRUE(digest.BuildAuthorization(line, "admin", "p\"w:1", "GET", target));
            // The oracle takes only the header value, without the "Authorization: " name.
            const std::string value = line.substr(std::string("Authorization: ").size());
            EXPECT_TRUE(DigestAnswerIsRight(value, "admin", "p\"w:1", server, "GET", target))
                << line;
            // The oracle tells a wrong answer, so the check above means something.
            EXPECT_FALSE(DigestAnswerIsRight(value, "admin", "p\"w:2", server, "GET", target));
        }
    }
}

// With MD5-sess the session hash also takes in the nonce and client nonce, so the response differs
// from plain MD5 for the same inputs.
TEST_F(DigestFixture, Md5SessAndEscapedValuesHashAndWriteAsTheServerMeansThem) {
    digest.ParseChallenge(R"(realm="NVR", nonce="abc", qop="auth", algorithm=MD5-sess)");
    EXPECT_NE(Header().find(",algorithm=MD5-sess,response=\"4594ca7c388108670b06ed622d0cacf5\""),
              std::string::npos);

    DigestAuth quoted(&random);
    // Rewinds the shared source so the second object draws the same pinned client nonce, which
    // keeps its expected response fixed.
    random.next = 0;
    quoted.ParseChallenge(R"(realm="Front door, \"east\"", nonce="a,b=c", qop="auth")");
    std::string line;
    ASSERT_TRUE(quoted.BuildAuthorization(line, "admin", "123456", "GET", "/config/datetime"));
    // Realm and nonce are written back with their escapes and the comma inside the quotes intact.
    EXPECT_NE(line.find(R"(realm="Front door, \"east\"",nonce="a,b=c",)"), std::string::npos)
        << line;
    EXPECT_NE(line.find("response=\"a9750d0e48cf4dd2bbb5efe21be31a93\""), std::string::npos);
}

// A challenge without qop still yields the qop form of the answer, ending in qop="" right after
// the response.
TEST_F(DigestFixture, EmptyQopStillUsesTheQopFormAndQuotesIt) {
    digest.ParseChallenge(R"(realm="NVR", nonce="abc", algorithm=MD5)");
    std::string line;
    ASSERT_TRUE(digest.BuildAuthorization(line, "admin", "123456", "GET", "/x?a=1"));
    EXPECT_NE(line.find("response=\"e1fb91a74bc241c9fc974d30470dff26\",qop=\"\""),
              std::string::npos)
        << line;
}

// kFieldLimit bounds the joined user:realm:password text. Here "a:NVR:" is 6 bytes, so fits makes
// the join exactly kFieldLimit bytes long.
TEST_F(DigestFixture, InputsBeyondTheBoundsGiveNoHeader) {
    digest.ParseChallenge(kChallenge);
    std::string line = "untouched";
    // user:realm:password exactly at the bound fits; one byte more does not.
    const std::string fits(DigestAuth::kFieldLimit - std::string("a:NVR:").size(), 'p');
    EXPECT_TRUE(digest.BuildAuthorization(line, "a", fits, "GET", "/"));
    line = "untouched";
    EXPECT_FALSE(digest.BuildAuthorization(line, "a", fits + "p", "GET", "/"));
    EXPECT_EQ(line, "untouched");
    // The header line without the target passes the bound.
    EXPECT_FALSE(digest.BuildAuthorization(line, std::string(DigestAuth::kFieldLimit, 'u'), "p",
                                           "GET", "/"));
    // A user name of kFieldLimit bytes pushes the header past its bound even with a one-byte
    // target, and each failure leaves the line as it was.
    EXPECT_EQ(line, "untouched");
    // The target is ours and goes whole, up to 4096 bytes: an add-camera target is long.
    const std::string target = "/config/addavdev?avdevid=0&" + std::string(400, 'v');
    EXPECT_TRUE(digest.BuildAuthorization(line, "admin", "pw", "GET", target));
    EXPECT_NE(line.find("uri=\"" + target + "\""), std::string::npos);
    line = "untouched";
    // The slash plus 4096 bytes makes 4097, one over the limit, so no header is written.
    EXPECT_FALSE(digest.BuildAuthorization(line, "admin", "pw", "GET", "/" + std::string(4096, 'v')));
    EXPECT_EQ(line, "untouched");
}

// Both bad bytes come from the server: a carriage return inside the quoted realm, and a
// backslash-escaped line feed inside opaque. Either one makes BuildAuthorization fail rather than
// emit the byte.
TEST_F(DigestFixture, ControlCharactersNeverReachTheHeaderLine) {
    for (const char* challenge : {"realm=\"NVR\rX-Injected: 1\" nonce=\"abc\"",
                                  "realm=NVR, nonce=\"abc\", opaque=\"a\\\nb\""}) {
        DigestAuth d(&random);
        d.ParseChallenge(challenge);
        std::string line = "untouched";
        EXPECT_FALSE(d.BuildAuthorization(line, "admin", "pw", "GET", "/")) << challenge;
        EXPECT_EQ(line, "untouched");
    }
    // Our own values: a line break in the target or user name never makes a header either.
    digest.ParseChallenge(kChallenge);
    std::string line = "untouched";
    // CR LF in the caller's own target is refused the same way.
    EXPECT_FALSE(digest.BuildAuthorization(line, "admin", "pw", "GET", "/a\r\nX: 1"));
    EXPECT_EQ(line, "untouched");
}

// The default constructor uses the system random source; each client nonce is 32 characters from
// the 36 digits and lower-case letters.
TEST(DigestClientNonce, DrawnFromTheSystemSourceNotTheClock) {
    DigestAuth a, b;
    a.ParseChallenge("nonce=\"x\"");
    b.ParseChallenge("nonce=\"x\"");
    ASSERT_EQ(a.ClientNonce().size(), 32u);
    EXPECT_EQ(a.ClientNonce().find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz"),
              std::string::npos)
        << a.ClientNonce();
    // Two objects within the same second, and one object twice: never the same nonce.
    EXPECT_NE(a.ClientNonce(), b.ClientNonce());
    std::set<std::string> seen;
    std::set<char> used;
    // Fifty nonces from one object must all differ, and together they must use every character of
    // the alphabet.
    for (int i = 0; i < 50; ++i) {
        const std::string n = a.MakeClientNonce();
        seen.insert(n);
        used.insert(n.begin(), n.end());
    }
    EXPECT_EQ(seen.size(), 50u);
    EXPECT_EQ(used.size(), 36u); // 1600 draws reach every character
}

// Negotiate has no parameters and Bearer has a single token value, yet both are split out as
// separate challenges. The comma inside the quoted Digest realm stays part of the value.
TEST(AuthChallenges, SeveralChallengesInOneValue) {
    const auto list = ParseAuthChallenges(
        R"(Basic realm="NVR", Negotiate, Bearer dXNlcg==, Digest realm="a, b", nonce=n,qop="auth")");
    ASSERT_EQ(list.size(), 4u);
    // Scheme names are compared regardless of letter case.
    EXPECT_TRUE(list[0].IsScheme("basic"));
    EXPECT_EQ(list[0].Param("realm"), "NVR");
    EXPECT_TRUE(list[1].IsScheme("Negotiate"));
    EXPECT_TRUE(list[1].params.empty());
    EXPECT_TRUE(list[2].IsScheme("Bearer"));
    EXPECT_TRUE(list[3].IsScheme("DIGEST"));
    EXPECT_EQ(list[3].Param("realm"), "a, b");
    EXPECT_EQ(list[3].Param("nonce"), "n");
    EXPECT_EQ(list[3].Param("qop"), "auth");
    // A challenge that breaks off is dropped; the ones before it stay.
    EXPECT_EQ(ParseAuthChallenges(R"(Basic realm="x", Digest realm="y)").size(), 1u);
    // An empty value gives no challenges. So does a quoted string whose last byte is a backslash,
    // since the escape leaves the quote unclosed.
    EXPECT_TRUE(ParseAuthChallenges("").empty());
    EXPECT_TRUE(ParseAuthChallenges(R"(Digest realm="\)").empty()); // a backslash at the end
}
} // namespace

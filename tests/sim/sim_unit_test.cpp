// The simulator's own building blocks, without sockets: encoders, parsers, fault rules,
// scenario checks, the search reply and the camera lines.
#include "Faults.h"
#include "HttpAuth.h"
#include "Recorder.h"
#include "Scenario.h"
#include "Snapshot.h"
#include "TimeZones.h"
#include "UdpResponder.h"
#include "Wire.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

using namespace sim;

// Each pair is checked both ways. Decoding goes through value_or("?"), so a refused decode shows
// up as "?" and not as an empty string. Worked case: "a" is 0x61, split as 011000 and 01 plus four
// zero bits, giving 'Y' and 'Q', then two '=' pads.
TEST(SimWire, Base64) {
    struct Case {
        const char* plain;
        const char* b64;
    } cases[] = {{"", ""}, {"a", "YQ=="}, {"ad", "YWQ="}, {"admin", "YWRtaW4="},
                 {"admin:", "YWRtaW46"}, {"\xff\xfe", "//4="}};
    for (const auto& c : cases) {
        EXPECT_EQ(base64Encode(c.plain), c.b64);
        EXPECT_EQ(base64Decode(c.b64).value_or("?"), c.plain);
    }
    // These are refused: missing padding, three pads, data after a pad, characters outside the
    // alphabet, a space inside, and a pad at the start.
    for (const char* bad : {"YQ", "Y===", "YQ=a", "!!!!", "YW Rt", "=AAA"})
        EXPECT_FALSE(base64Decode(bad).has_value()) << bad;
}

// A literal '+' stays '+' while %2B decodes to '+'. A key with no '=' is still present, and a
// value keeps any '=' after the first one.
TEST(SimWire, QueryKeepsPlusAndDecodesEscapes) {
    auto q = parseQuery("a=1&b=%2B&c=x+y&d&e=%zz&e=2&f=a=b");
    EXPECT_EQ(q["a"], "1");
    EXPECT_EQ(q["b"], "+");
    EXPECT_EQ(q["c"], "x+y");
    EXPECT_EQ(q.count("d"), 1u);
    // "e" appears twice; the earlier, undecodable "%zz" is kept as text and the later "2" is
    // ignored.
    EXPECT_EQ(q["e"], "%zz"); // first value wins, a broken escape stays
    EXPECT_EQ(q["f"], "a=b");
}

TEST(SimWire, AddressesAndMacs) {
    EXPECT_TRUE(parseIpv4("10.77.0.10").has_value());
    // These are refused: an empty string, three or five parts, an octet over 255, letters, and an
    // empty part between dots.
    for (const char* bad : {"", "10.77.0", "10.77.0.256", "1.2.3.4.5", "a.b.c.d", "1..2.3"})
        EXPECT_FALSE(parseIpv4(bad).has_value()) << bad;
    // The MAC is parsed with mixed case and printed back in lower case; five groups are refused.
    EXPECT_EQ(macText(*parseMac("00:1B:fe:88:00:10")), "00:1b:fe:88:00:10");
    EXPECT_FALSE(parseMac("00:1b:fe:88:00").has_value());
}

// The quoted uri contains a comma that must not split the list. nc and algorithm are unquoted, and
// an empty quoted qop gives an empty value, not a missing one.
TEST(SimAuth, DigestParamsInTheWizardsForm) {
    auto p = parseAuthParams("username=\"admin\",realm=\"KVR-880X\",nonce=\"n1\",uri=\"/a?b=1,2\","
                             "cnonce=\"c\",nc=00000001,algorithm=MD5,response=\"r\",qop=\"\"");
    EXPECT_EQ(p["uri"], "/a?b=1,2");
    EXPECT_EQ(p["nc"], "00000001");
    EXPECT_EQ(p["algorithm"], "MD5");
    EXPECT_EQ(p["qop"], "");
}

namespace {
std::string nonceOf(const HttpReply& r) {
    // The substr(7) skips the "Digest " scheme word in the first challenge header before its
    // parameters are parsed.
    auto p = parseAuthParams(r.headers.at(0).second.substr(7));
    return p["nonce"];
}
// Builds an RFC 2617 MD5 answer with qop auth and cnonce "cn": HA1 from user, realm and password;
// HA2 from method and uri; then both joined with nonce and nc.
std::string answer(const std::string& nonce, const std::string& nc, const std::string& uri,
                   const std::string& pw = "pw") {
    std::string ha1 = md5Hex("admin:KVR-880X:" + pw);
    std::string ha2 = md5Hex("GET:" + uri);
    std::string resp = md5Hex(ha1 + ":" + nonce + ":" + nc + ":cn:auth:" + ha2);
    return "Digest username=\"admin\",realm=\"KVR-880X\",nonce=\"" + nonce + "\",uri=\"" + uri +
           "\",cnonce=\"cn\",nc=" + nc + ",algorithm=MD5,response=\"" + resp + "\",qop=\"auth\"";
}
} // namespace

TEST(SimAuth, DigestChecksTheDecimalCount) {
    HttpAuth auth;
    auto deny = auth.check(AuthMode::Digest, "KVR-880X", "admin", "pw", "GET", "/x", "");
    ASSERT_FALSE(deny.ok);
    ASSERT_EQ(deny.deny->status, 401);
    std::string value = deny.deny->headers.at(0).second;
    // The whole challenge header value must stay under 128 characters.
    EXPECT_LT(value.size(), 128u);
    std::string n = nonceOf(*deny.deny);
    struct Step {
        const char* nc;
        const char* uri;
        const char* pw;
        // Every step reuses the one nonce from the first challenge, so only nc, uri and password
        // vary.
        bool ok;
    } steps[] = {{"00000001", "/x", "pw", true},  {"00000001", "/x", "pw", false},
                 {"0000000a", "/x", "pw", false}, {"00000010", "/x", "pw", true},
                 {"00000011", "/y", "pw", false}, {"00000012", "/x", "no", false},
                 {"12", "/x", "pw", false}};
    // A repeated nc is refused. "0000000a" is refused even though it is higher. "00000010" passes
    // after 1, so the count is read in decimal. A wrong uri or password is refused, and so is the
    // short "12".
    for (const auto& s : steps) {
        auto r = auth.check(AuthMode::Digest, "KVR-880X", "admin", "pw", "GET", "/x",
                            answer(n, s.nc, s.uri, s.pw));
        EXPECT_EQ(r.ok, s.ok) << s.nc << " " << s.uri << " " << r.how;
    }
    // A Basic answer is refused in Digest mode but passes in Basic mode, and None mode lets even a
    // junk header through.
    EXPECT_FALSE(auth.check(AuthMode::Digest, "KVR-880X", "admin", "pw", "GET", "/x",
                            "Basic " + base64Encode("admin:pw")).ok);
    EXPECT_TRUE(auth.check(AuthMode::Basic, "KVR-880X", "admin", "pw", "GET", "/x",
                           "Basic " + base64Encode("admin:pw")).ok);
    EXPECT_TRUE(auth.check(AuthMode::None, "KVR-880X", "admin", "pw", "GET", "/x", "junk").ok);
}

namespace {
// An answer hashed with `md` (the -sess form when `session`) and labelled `algorithm`.
std::string answerWith(const EVP_MD* md, bool session, const std::string& algorithm,
                       const std::string& nonce, const std::string& nc) {
    // Hashes with the given OpenSSL digest and writes it as lower-case hex, high nibble first, two
    // characters per byte.
    auto h = [md](const std::string& text) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        EVP_Digest(text.data(), text.size(), digest, &size, md, nullptr);
        std::string hex;
        for (unsigned i = 0; i < size; ++i) {
            hex += "0123456789abcdef"[digest[i] >> 4];
            hex += "0123456789abcdef"[digest[i] & 15];
        }
        return hex;
    };
    std::string ha1 = h("admin:KVR-880X:pw");
    // For the -sess form, HA1 is hashed again with the nonce and cnonce before the response is
    // made.
    if (session)
        ha1 = h(ha1 + ":" + nonce + ":cn");
    const std::string resp = h(ha1 + ":" + nonce + ":" + nc + ":cn:auth:" + h("GET:/x"));
    return "Digest username=\"admin\",realm=\"KVR-880X\",nonce=\"" + nonce +
           "\",uri=\"/x\",cnonce=\"cn\",nc=" + nc + ",algorithm=" + algorithm + ",response=\"" +
           resp + "\",qop=\"auth\"";
}
} // namespace

// One challenge per offered algorithm, in order, one nonce; an answer to any of them passes,
// one to an algorithm not offered (or not computable) does not.
TEST(SimAuth, DigestOffersEachAlgorithmAndAcceptsAnyOfThem) {
    // The constructor takes the algorithms to offer; the challenge has one WWW-Authenticate header
    // per algorithm, in this order, all sharing one nonce.
    HttpAuth auth({"SHA3-256", "SHA-256", "SHA-512-256-sess"});
    auto deny = auth.check(AuthMode::Digest, "KVR-880X", "admin", "pw", "GET", "/x", "");
    ASSERT_EQ(deny.deny->headers.size(), 3u);
    const std::string n = nonceOf(*deny.deny);
    const char* offered[] = {"SHA3-256", "SHA-256", "SHA-512-256-sess"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(deny.deny->headers[i].first, "WWW-Authenticate");
        auto p = parseAuthParams(deny.deny->headers[i].second.substr(7));
        EXPECT_EQ(p["algorithm"], offered[i]);
        EXPECT_EQ(p["nonce"], n);
    }
    // nc rises by one each step, so no step is refused for a reused count; only the hash and label
    // decide. The third step is labelled -sess but hashed without the session step. The last
    // SHA-256 step shows the refusals before it did not spoil the nonce.
    struct Step {
        const EVP_MD* md;
        bool session;
        const char* label;
        const char* nc;
        bool ok;
    } steps[] = {
        {EVP_sha256(), false, "SHA-256", "00000001", true},
        {EVP_sha512_256(), true, "SHA-512-256-sess", "00000002", true},
        {EVP_sha512_256(), false, "SHA-512-256-sess", "00000003", false}, // -sess left out
        {EVP_sha3_256(), false, "SHA3-256", "00000004", false},           // offered, never checked
        {EVP_sha256(), false, "SHA-256-sess", "00000005", false},         // not offered
        {EVP_md5(), false, "MD5", "00000006", false},
        {EVP_sha256(), false, "SHA-256", "00000007", true},
    };
    for (const auto& s : steps) {
        auto r = auth.check(AuthMode::Digest, "KVR-880X", "admin", "pw", "GET", "/x",
                            answerWith(s.md, s.session, s.label, n, s.nc));
        EXPECT_EQ(r.ok, s.ok) << s.label << " " << s.nc << " " << r.how;
    }
    // The default device offers MD5 alone, in the header it always sent.
    HttpAuth md5Only;
    auto md5Deny = md5Only.check(AuthMode::Digest, "KVR-880X", "admin", "pw", "GET", "/x", "");
    ASSERT_EQ(md5Deny.deny->headers.size(), 1u);
    EXPECT_EQ(md5Deny.deny->headers[0].second, "Digest realm=\"KVR-880X\", nonce=\"" +
                                                   nonceOf(*md5Deny.deny) +
                                                   "\", qop=\"auth\", algorithm=MD5");
}

// after=1 lets the first matching request through, and times=2 then fires on the next two, giving
// false, true, true, false, false.
TEST(SimFaults, AfterTimesAndPhases) {
    FaultList list;
    Fault f;
    f.request = "jpeg";
    f.kind = "no-eoi";
    f.after = 1;
    f.times = 2;
    list.add(f);
    Fault d;
    d.request = "*";
    d.kind = "drop";
    // "*" matches any request name, narrowed by match to targets containing "?x". It never fires
    // for the jpeg target and does fire for the datetime one.
    d.match = "?x";
    list.add(d);
    std::vector<bool> got;
    for (int i = 0; i < 5; ++i)
        got.push_back(list.take("jpeg", "/image/jpeg.cgi", FaultPhase::Reply).has_value());
    EXPECT_EQ(got, (std::vector<bool>{false, true, true, false, false}));
    EXPECT_FALSE(list.take("jpeg", "/image/jpeg.cgi", FaultPhase::Arrival).has_value());
    EXPECT_TRUE(list.take("datetime", "/config/datetime?x", FaultPhase::Arrival).has_value());
    // An unknown kind throws, and so does "status" given with no other fields.
    EXPECT_THROW(faultFromJson(nlohmann::json{{"kind", "explode"}}), std::runtime_error);
    EXPECT_THROW(faultFromJson(nlohmann::json{{"kind", "status"}}), std::runtime_error);
}

// parseScenario must throw std::runtime_error for each input, with the listed fragment in its
// message; returning normally counts as a failure.
TEST(SimScenario, RefusesMistakesWithAMessage) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {"{", "not valid JSON"},
        {R"({"recorders":[{"adress":"10.0.0.1"}]})", "unknown key \"adress\""},
        {R"({"recorders":[{"address":"10.0.0.300"}]})", "dotted IPv4"},
        {R"({"recorders":[{"address":"10.0.0.1","auth":"ntlm"}]})", "auth must be"},
        {R"({"recorders":[{"address":"10.0.0.1","realm":"a b"}]})", "realm"},
        {R"({"cameras":[{"address":"10.0.0.1","digest_algorithms":[]}]})", "at least one"},
        {R"({"cameras":[{"address":"10.0.0.1","digest_algorithms":["SHA 256"]}]})", "not a token"},
        {R"({"cameras":[{"address":"10.0.0.1","digest_algorithms":"SHA-256"}]})",
         "digest_algorithms"},
        {R"({"recorders":[{"id":"a","address":"10.0.0.1"},{"id":"a","address":"10.0.0.2"}]})",
         "duplicate id"},
        {R"({"cameras":[{"address":"10.0.0.1","faults":[{"kind":"boom"}]}]})", "unknown fault kind"},
        {R"({"recorders":[{"address":"10.0.0.1","sees":["nope"]}]})", "unknown camera"},
        {R"({"cameras":[{"address":"10.0.0.1","snapshot":{"width":9000}}]})", "snapshot size"},
        {R"({"recorders":[{"address":"10.0.0.1","count":0}]})", "\"count\" must be"},
        {R"({"recorders":[{"address":"10.0.0.1","count":2,"mac":"00:1b:fe:00:00:01"}]})",
         "\"mac\" cannot be given"},
        {R"({"cameras":[{"address":"10.0.0.1","faults":[{"kind":"flood","count":0}]}]})",
         "flood"},
    };
    for (const auto& c : cases) {
        try {
            parseScenario(c.json);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.json << " -> " << e.what();
        }
    }
}

// With count 3 from .254, addresses skip .255 and .0, so the second is 10.77.17.1. The MAC's last
// two bytes follow the last two octets: 16.254 gives 10:fe, 17.1 gives 11:01.
TEST(SimScenario, CountMakesConsecutiveRecordersWithTheirOwnIdAndMac) {
    auto s = parseScenario(R"({"recorders":[{"id":"n","count":3,"address":"10.77.16.254",
        "http_port":0},{"address":"10.77.0.10"}]})");
    ASSERT_EQ(s->recorders.size(), 4u);
    const char* expected[][3] = {{"n-1", "10.77.16.254", "00:1b:fe:88:10:fe"},
                                 {"n-2", "10.77.17.1", "00:1b:fe:88:11:01"}, // .255 and .0 skipped
                                 {"n-3", "10.77.17.2", "00:1b:fe:88:11:02"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s->recorders[i]->id, expected[i][0]);
        EXPECT_EQ(s->recorders[i]->addressText, expected[i][1]);
        EXPECT_EQ(macText(s->recorders[i]->mac), expected[i][2]);
        EXPECT_EQ(s->recorders[i]->httpPort, 0);
    }
    // The entry with no id is named after its place in the list, "recorder2", not after the four
    // recorders made.
    EXPECT_EQ(s->recorders[3]->id, "recorder2");
}

// The reply is a fixed 334-byte block. The sequence number passed in sits little-endian at offset
// 2, the model text at 150, the MAC at 220, the address in dotted order at 290 and the port at
// 294.
TEST(SimProtocol, SearchReplyFields) {
    auto s = parseScenario(R"({"recorders":[{"address":"10.77.0.10","mac":"00:1b:fe:88:00:10",
        "http_port":8080}]})");
    auto r = buildSearchReply(*s->recorders[0], 7);
    ASSERT_EQ(r.size(), 334u);
    EXPECT_EQ(getLe16(r, 2), 7);
    EXPECT_EQ(getLe16(r, 4), 0x00A1);
    EXPECT_EQ(getText(r, 150, 70), "KVR-880X");
    EXPECT_EQ(std::vector<uint8_t>(r.begin() + 220, r.begin() + 226),
              (std::vector<uint8_t>{0x00, 0x1b, 0xfe, 0x88, 0x00, 0x10}));
    EXPECT_EQ(std::vector<uint8_t>(r.begin() + 290, r.begin() + 294),
              (std::vector<uint8_t>{10, 77, 0, 10}));
    EXPECT_EQ(getLe16(r, 294), 8080);
}

TEST(SimProtocol, CameraLinesAndZoneList) {
    auto s = parseScenario(R"({"cameras":[
        {"id":"c1","address":"10.77.0.21","password":""},
        {"id":"c2","address":"10.77.0.22","http_port":8080,"protocol":"udp","password":"x"}],
      "recorders":[{"address":"10.77.0.10","camera_table":[{"camera":"c2","password":"x"}]}]})");
    const Recorder& rec = *s->recorders[0];
    // Fields are joined by ';'. The port is added to the address only for the camera with 8080.
    // The MAC's last byte follows the last octet (21 gives 15, 22 gives 16). The password is "x"
    // for the camera listed in camera_table with "x".
    EXPECT_EQ(cameraLine(rec, *s->cameras[0]),
              "0;10.77.0.21;00:1b:fe:ca:00:15;Quenor;KCM-5600X;admin;;0;1");
    EXPECT_EQ(cameraLine(rec, *s->cameras[1]),
              "1;10.77.0.22:8080;00:1b:fe:ca:00:16;Quenor;KCM-5600X;admin;x;0;0");
    // The zone list body starts with "timezonelist=", has no raw '(' and carries '&' as "&amp;".
    std::string body = timeZoneListBody(4);
    EXPECT_EQ(body.substr(0, 13), "timezonelist=");
    EXPECT_EQ(body.find('('), std::string::npos) << "parentheses are escaped";
    EXPECT_NE(body.find("&amp;"), std::string::npos);
}

// The snapshot must start with the JPEG start-of-image marker and end with end-of-image. Changing
// only the fourth argument (0 to 700) must change the bytes.
TEST(SimSnapshot, WholeJpegThatChanges) {
    std::string a = makeSnapshotJpeg(320, 240, 80, 0, "CAM1");
    std::string b = makeSnapshotJpeg(320, 240, 80, 700, "CAM1");
    ASSERT_GT(a.size(), 4u);
    EXPECT_EQ(a.substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(a.substr(a.size() - 2), "\xFF\xD9");
    EXPECT_NE(a, b);
}

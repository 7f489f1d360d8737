/*
 * Drives the HttpGet client against ScriptedPeer servers on the loopback address: each test
 * installs an OnRequest callback that answers every request and records it, then calls Connect,
 * followed by SendGet, Get, PostForm or PostFile, and checks both the client's view (CheckStatus,
 * ReadAvailable, AuthMode, ErrorText) and the bytes the peer received. The cases cover port
 * choice, exact request heads, Basic and Digest challenges, per-target Digest state, stale nonces,
 * bounded challenge bodies, forgotten credentials, buffer capacity, cancellation through Close,
 * time-outs, header size limits, form and file posts, proxy use and TLS certificate checks. Every
 * test starts from ClearNetworkEnvironment, and the proxy and certificate cases set environment
 * variables that they clear again.
 */
#include "DigestOracle.h"
#include "NetTestEnv.h"
#include "ScriptedPeer.h"
#include "TestPki.h"

#include "core/net/HttpGet.h"

#include <gtest/gtest.h>
#include <openssl/ssl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;

// The fixture holds only helpers; each test builds its own peers and clients, so no state passes
// between tests.
struct HttpGetTest : ::testing::Test {
    void SetUp() override { ClearNetworkEnvironment(); }

    // The peer listens on a port chosen at run time, so the expected Host line has to be built
    // from that port and cannot be a literal.
    std::string HostHeader(const ScriptedPeer& peer) {
        return "Host: 127.0.0.1:" + std::to_string(peer.Port()) + "\r\n";
    }
    // Collects the body until ReadAvailable fails or reports zero bytes; zero bytes with success
    // marks the end of the body. On a failure it still returns whatever arrived before it.
    std::string ReadAll(HttpGet& http) {
        std::string body;
        char buf[4096];
        size_t n = 0;
        while (http.ReadAvailable(buf, sizeof buf, n) && n > 0)
            body.append(buf, n);
        return body;
    }
};

// No peer is started here: only what Connect records from its secure flag and port arguments is
// read back.
TEST_F(HttpGetTest, PortFollowsTheSecureFlagUnlessGiven) {
    const struct {
        int secure, port, expected;
    } cases[] = {{0, 0, 80}, {1, 0, 443}, {2, 0, 443}, {1, 8080, 8080}, {0, 8081, 8081},
                 {-1, 0, 80}};
    for (const auto& c : cases) {
        HttpGet http;
        ASSERT_TRUE(http.Connect("127.0.0.1", "admin", "", 1000, c.secure, c.port));
        EXPECT_EQ(http.Port(), c.expected) << c.secure << "/" << c.port;
        // Secure is true only for a positive flag, so the -1 case counts as plain HTTP.
        EXPECT_EQ(http.Secure(), c.secure > 0);
    }
}

// Shows that an empty password sends Basic up front, while a real password sends nothing until a
// challenge arrives. The target with "&" and "a/../b" must go out byte for byte, without
// normalisation.
TEST_F(HttpGetTest, ExactRequestBytesForBasicModes) {
    ScriptedPeer peer;
    const struct {
        const char* user;
        const char* password;
        const char* authorization; // expected line, or "" for none
    } cases[] = {
        {"admin", "", "Authorization: Basic YWRtaW46\r\n"}, // "admin:" built by hand
        {"admin", "secret", ""},                            // nothing up front
        {"", "", ""},
    };
    for (const auto& c : cases) {
        HttpGet http;
        ASSERT_TRUE(http.Connect("127.0.0.1", c.user, c.password, 2000, 0, peer.Port()));
        ASSERT_TRUE(http.SendGet("/config/datetime?timezone=5&x=a/../b"));
        // Requests().back() is the one request this call produced, since the peer is shared across
        // the cases.
        const PeerRequest req = peer.Requests().back();
        // The head holds exactly the request line, Host, User-Agent, the optional Authorization
        // line and the blank line, with no other headers.
        EXPECT_EQ(req.head, "GET /config/datetime?timezone=5&x=a/../b HTTP/1.1\r\n" +
                                HostHeader(peer) + "User-Agent: DeziZIZ/1.0\r\n" +
                                c.authorization + "\r\n")
            << c.user << ":" << c.password;
    }
}

// Only the exact Basic answer is granted. Every other request gets a 401 with the body "denied",
// which lets the test see whether that body reaches the caller.
TEST_F(HttpGetTest, BasicChallengeIsAnsweredOnceWithTheConnectionCredentials) {
    ScriptedPeer peer;
    peer.OnRequest([](const PeerRequest& req, PeerConnection& c) {
        if (req.Header("Authorization") == "Basic YWRtaW46c2VjcmV0") // admin:secret
            c.Respond(200, "OK", "granted");
        else
            c.Respond(401, "Unauthorized", "denied", "WWW-Authenticate: Basic realm=\"NVR\"\r\n");
    });
    HttpGet http;
    ASSERT_TRUE(http.Connect("127.0.0.1", "admin", "secret", 2000, 0, peer.Port()));
    ASSERT_TRUE(http.SendGet("/config/datamatch"));
    EXPECT_EQ(http.CheckStatus(), 200);
    EXPECT_EQ(ReadAll(http), "granted");
    // The first request went out bare and the second carried the answer, both inside one SendGet.
    EXPECT_EQ(peer.Requests().size(), 2u);
    EXPECT_EQ(peer.Connections(), 1); // the 401's body was read, the connection kept
    // After an accepted Basic answer, the client sends it on the next request without waiting for
    // a challenge, which takes the count from 2 to 3.
    ASSERT_TRUE(http.SendGet("/config/datamatch")); // accepted once: now sent up front
    EXPECT_EQ(peer.Requests().size(), 3u);

    // A wrong password is tried once, not in a loop, and the 401 reaches the caller.
    HttpGet wrong;
    ASSERT_TRUE(wrong.Connect("127.0.0.1", "admin", "wrong", 2000, 0, peer.Port()));
    // SendGet returns false on a 401, but the status and body stay available to the caller.
    EXPECT_FALSE(wrong.SendGet("/config/datamatch"));
    EXPECT_EQ(wrong.CheckStatus(), 401);
    EXPECT_EQ(wrong.AuthMode(), HttpGet::kAuthBasic);
    EXPECT_EQ(ReadAll(wrong), "denied");
    // The three earlier requests plus two from this call: the bare one and its single answered
    // retry.
    EXPECT_EQ(peer.Requests().size(), 5u);
    EXPECT_FALSE(wrong.SendGet("/config/datamatch")); // refused: never sent up front
    // Index 5 is the first request of this second call. A refused password is not remembered as
    // something to send up front.
    EXPECT_FALSE(peer.Requests()[5].HasHeader("Authorization"));
}

// Here the challenge comes from a Digest server with qop=auth and MD5, and the password contains a
// blank and a "#" that must go into the hash unchanged.
TEST_F(HttpGetTest, DigestChallengeIsAnsweredInTheSameCallThenSentUpFront) {
    ScriptedPeer peer;
    std::vector<std::string> counts;
    peer.OnRequest([&](const PeerRequest& req, PeerConnection& c) {
        const std::string auth = req.Header("Authorization");
        if (DigestAnswerIsRight(auth, "admin", "pa ss#1", "NVR", "n0nce", "GET", req.target)) {
            // Records the nonce count of each accepted answer, so the test can check how the
            // client numbers its reuse of one nonce.
            counts.push_back(ParseDigestAuthorization(auth)["nc"]);
            c.Respond(200, "OK", "status=3\r\n");
        } else {
            c.Respond(401, "Unauthorized", "denied",
                      "WWW-Authenticate: Digest realm=\"NVR\", nonce=\"n0nce\", qop=\"auth\", "
                      "algorithm=MD5\r\n");
        }
    });
    HttpGet http;
    ASSERT_TRUE(http.Connect("127.0.0.1", "admin", "pa ss#1", 2000, 0, peer.Port()));
    char buf[100] = {};
    size_t len = sizeof buf;
    // Get answers the challenge inside the same call, copies the body into buf and sets len to the
    // body's length.
    ASSERT_TRUE(http.Get("/config/storageformatpoll", buf, len));
    EXPECT_EQ(std::string(buf, len), "status=3\r\n");
    EXPECT_EQ(http.AuthMode(), HttpGet::kAuthDigest);
    ASSERT_TRUE(http.SendGet("/config/storageinfo?storageid=1"));
    // The second request reuses the nonce with its count raised to 2, in the eight-digit hex form,
    // instead of waiting for a new challenge.
    EXPECT_EQ(counts, (std::vector<std::string>{"00000001", "00000002"}));
    // The three requests are the bare first request, the answer to the challenge, and the next
    // request answered up front with no 401 in between.
    EXPECT_EQ(peer.Requests().size(), 3u); // one challenge, then answered up front
    EXPECT_EQ(peer.Connections(), 1);

    // A wrong password: the challenge is answered once, the refusal reaches the caller, and
    // Basic is never tried after a Digest challenge.
    HttpGet wrong;
    ASSERT_TRUE(wrong.Connect("127.0.0.1", "admin", "wrong", 2000, 0, peer.Port()));
    EXPECT_FALSE(wrong.SendGet("/config/datetime"));
    EXPECT_EQ(wrong.CheckStatus(), 401);
    EXPECT_EQ(ReadAll(wrong), "denied");
    const std::vector<PeerRequest> all = peer.Requests();
    // Exactly five requests: this call sent the bare one (index 3) and one Digest answer (index
    // 4), and made no Basic attempt after it.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_FALSE(all[3].HasHeader("Authorization"));
    EXPECT_EQ(all[4].Header("Authorization").rfind("Digest ", 0), 0u);
}

// Each target keeps its own challenge: a camera's Digest state never reaches the recorder, and
// going back to the recorder continues its nonce count where it was.
TEST_F(HttpGetTest, AuthenticationBelongsToItsTarget) {
    // Sets up a Digest peer with its own password and nonce. It logs "-" for a bare request, or
    // "nonce/nc" for an answered one, so the test can see which target's state each request
    // carried.
    auto digestPeer = [](ScriptedPeer& peer, const char* password, const char* nonce,
                         std::vector<std::string>& seen) {
        peer.OnRequest([&seen, password, nonce](const PeerRequest& req, PeerConnection& c) {
            const std::string auth = req.Header("Authorization");
            seen.push_back(auth.empty() ? "-" : ParseDigestAuthorization(auth)["nonce"] + "/" +
                                                    ParseDigestAuthorization(auth)["nc"]);
            if (DigestAnswerIsRight(auth, "admin", password, "R", nonce, "GET", req.target))
                c.Respond(200, "OK", "in");
            else
                c.Respond(401, "Unauthorized", "",
                          std::string("WWW-Authenticate: Digest realm=\"R\", nonce=\"") + nonce +
                              "\", qop=\"auth\"\r\n");
        });
    };
    ScriptedPeer recorder, camera;
    std::vector<std::string> atRecorder, atCamera;
    digestPeer(recorder, "nvrpw", "rec", atRecorder);
    digestPeer(camera, "campw", "cam", atCamera);
    ScriptedPeer basicCamera;
    basicCamera.OnRequest([](const PeerRequest& req, PeerConnection& c) {
        if (req.Header("Authorization") == "Basic YWRtaW46eA==") // admin:x
            c.Respond(200, "OK", "in");
        else
            c.Respond(401, "Unauthorized", "", "WWW-Authenticate: Basic realm=\"C\"\r\n");
    });

    // One client is reconnected to three targets in turn, so any auth state left over from an
    // earlier target would show in the later requests.
    HttpGet http;
    ASSERT_TRUE(http.Connect("127.0.0.1", "admin", "nvrpw", 2000, 0, recorder.Port()));
    ASSERT_TRUE(http.SendGet("/a"));
    ASSERT_TRUE(http.Connect("127.0.0.1", "admin", "campw", 2000, 0, camera.Port()));
    ASSERT_TRUE(http.SendGet("/b"));
    ASSERT_TRUE(http.Connect("127.0.0.1", "admin", "x", 2000, 0, basicCamera.Port()));
    // A Digest mode left over from the two earlier targets must not stop the Basic camera's
    // challenge from being answered.
    ASSERT_TRUE(http.SendGet("/c")) << "a Basic camera after Digest targets";
    EXPECT_EQ(http.AuthMode(), HttpGet::kAuthBasic);
    // Back at the recorder, the request should go out answered up front with the recorder's own
    // nonce.
    ASSERT_TRUE(http.Connect("127.0.0.1", "admin", "nvrpw", 2000, 0, recorder.Port()));
    ASSERT_TRUE(http.SendGet("/a"));
    // On its return, the recorder sees its nonce with count 2 and no bare request, so its state
    // survived the visits to the cameras.
    EXPECT_EQ(atRecorder, (std::vector<std::string>{"-", "rec/00000001", "rec/00000002"}));
    // The camera saw only its own nonce and never the recorder's.
    EXPECT_EQ(atCamera, (std::vector<std::string>{"-", "cam/00000001"}));
}

// Challenges as other cameras, a proxy in front of a recorder or newer firmware write them.
// The server checks each answer itself (OpenSSL's digests): the first GET meets the challenge,
// the next one must be let in, or, for what we cannot answer, refused here with nothing sent.
TEST_F(HttpGetTest, DigestChallengesAsServersWriteThem) {
    // A 700-byte nonce and a 300-byte opaque value bring the challenge to about 1 KiB, which the
    // client must still accept.
    const std::string longNonce(700, 'n'), longOpaque(300, 'o');
    struct Case {
        const char* name;
        std::vector<std::string> challenges; // one WWW-Authenticate header each
        DigestServerSide server;
        const char* refusal; // "" when the second GET must get in
    };
    // A non-empty refusal is text that ErrorText must contain when the client cannot answer: the
    // unknown algorithm, or auth-int offered alone.
    const Case cases[] = {
        {"qop list", {R"(Digest realm="NVR", nonce="n1", qop="auth,auth-int", algorithm=MD5)"},
         {"NVR", "n1"}, ""},
        {"no blanks, names in any case, auth second",
         {R"(Digest REALM="NVR",NONCE="n2",Qop="auth-int,auth",Algorithm=MD5)"},
         {"NVR", "n2"}, ""},
        {"quoted commas and escaped quotes",
         {R"(Digest realm="Cam \"7\", yard", nonce="a,b", qop="auth")"},
         {"Cam \"7\", yard", "a,b"}, ""},
        {"opaque echoed", {R"(Digest realm="NVR", nonce="n4", opaque="5ccc069c40", qop="auth")"},
         {"NVR", "n4", "5ccc069c40"}, ""},
        {"MD5-sess", {R"(Digest realm="NVR", nonce="n5", qop="auth", algorithm=MD5-sess)"},
         {"NVR", "n5", "", true, "MD5-sess"}, ""},
        {"a challenge of 1 KiB",
         {"Digest realm=\"NVR\", nonce=\"" + longNonce + "\", opaque=\"" + longOpaque +
          "\", qop=\"auth\""},
         {"NVR", longNonce, longOpaque}, ""},
        {"SHA-256 offered first, MD5 second: the server's first choice",
         {R"(Digest realm="NVR", nonce="n7", qop="auth", algorithm=SHA-256)",
          R"(Digest realm="NVR", nonce="n7", qop="auth", algorithm=MD5)"},
         {"NVR", "n7", "", false, "SHA-256"}, ""},
        {"an unknown algorithm first, SHA-512-256-sess second",
         {R"(Digest realm="NVR", nonce="n7", qop="auth", algorithm=SHA3-256)",
          R"(Digest realm="NVR", nonce="n7", qop="auth", algorithm=sha-512-256-sess)"},
         {"NVR", "n7", "", false, "sha-512-256-sess"}, ""},
        {"Basic and Digest in one header",
         {R"(Basic realm="NVR", Digest realm="NVR", nonce="n8", qop="auth")"}, {"NVR", "n8"}, ""},
        {"an unknown algorithm alone",
         {R"(Digest realm="NVR", nonce="n9", qop="auth", algorithm=SHA3-256)"}, {"NVR", "n9"},
         "SHA3-256"},
        {"auth-int alone", {R"(Digest realm="NVR", nonce="n10", qop="auth-int")"},
         {"NVR", "n10"}, "auth-int"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer peer;
        // Any Digest answer the server finds wrong fails the test at once, because the client must
        // either answer correctly or send nothing.
        peer.OnRequest([&](const PeerRequest& req, PeerConnection& conn) {
            if (DigestAnswerIsRight(req.Header("Authorization"), "admin", "pw", c.server, "GET",
                                    req.target)) {
                conn.Respond(200, "OK", "in");
                return;
            }
            // rfind with position 0 is a starts-with check for the "Digest " prefix.
            if (req.Header("Authorization").rfind("Digest ", 0) == 0) {
                ADD_FAILURE() << "refused: " << req.Header("Authorization");
            }
            // Each challenge goes out as its own WWW-Authenticate header, in order, so the cases
            // can test which one the client picks.
            std::string headers;
            for (const std::string& challenge : c.challenges)
                headers += "WWW-Authenticate: " + challenge + "\r\n";
            conn.Respond(401, "Unauthorized", "", headers);
        });
        HttpGet http;
        ASSERT_TRUE(http.Connect("127.0.0.1", "admin", "pw", 2000, 0, peer.Port()));
        if (*c.refusal == '\0') {
            // The challenge is answered within the same call.
            EXPECT_TRUE(http.SendGet("/config/datetime")) << http.ErrorText();
            EXPECT_EQ(http.AuthMode(), HttpGet::kAuthDigest);
            EXPECT_EQ(ReadAll(http), "in");
            // Two requests in all: the bare one and the correct answer.
            EXPECT_EQ(peer.Requests().size(), 2u);
        } else {
            // The bare request meets the challenge and fails, but the client still switches to
            // Digest mode.
            EXPECT_FALSE(http.SendGet("/config/datetime"));
            EXPECT_EQ(http.AuthMode(), HttpGet::kAuthDigest);
            const size_t sent = peer.Requests().size();
            // In Digest mode with a challenge it cannot answer, the next call fails before sending
            // anything, and ErrorText names the reason.
            EXPECT_FALSE(http.SendGet("/config/datetime"));
            EXPECT_NE(http.ErrorText().find(c.refusal), std::string::npos) << http.ErrorText();
            EXPECT_EQ(peer.Requests().size(), sent); // no wrong answer goes out
        }
    }
}

// A challenge is read up to a few KiB; one longer than that is not taken at all.
TEST_F(HttpGetTest, AnOversizedChallengeIsNotRead) {
    // The 5000-character nonce pushes the header past the client's limit for reading a challenge.
    ScriptedPeer peer;
    peer.OnRequest([](const PeerRequest&, PeerConnection& c) {
        c.Respond(401, "Unauthorized", "",
                  "WWW-Authenticate: Digest realm=\"NVR\", nonce=\"" + std::string(5000, 'n') +
                      "\"\r\n");
    });
    HttpGet http;
    ASSERT_TRUE(http.Connect("127.0.0.1", "admin", "pw", 2000, 0, peer.Port()));
    EXPECT_FALSE(http.SendGet("/config/datetime"));
    // The mode stays Basic because the oversized challenge was never read, so nothing switched it
    // to Digest.
    EXPECT_EQ(http.AuthMode(), HttpGet::kAuthBasic);
}

// A server that limits a nonce's life says stale=true: the same call answers the new nonce
// (count back at 1) and succeeds. It retries once only, and not after a refused password.
TEST_F(HttpGetTest, AStaleNonceIsAnsweredAgainWithinTheSameCall) {
    // Runs once with a single stale nonce and once with a server that marks every later correct
    // answer as stale.
    for (const bool staleForever : {false, true}) {
        SCOPED_TRACE(staleForever ? "stale every time" : "stale once");
        ScriptedPeer peer;
        // The peer's callback and the test body both use seen and round, so both hold this mutex.
        std::mutex mutex;
        int round = 0; // which nonce is current
        std::vector<std::string> seen;
        peer.OnRequest([&](const PeerRequest& req, PeerConnection& c) {
            std::lock_guard lock(mutex);
            const std::string auth = req.Header("Authorization");
            // A bare request has neither field, which gives the entry "/".
            seen.push_back(ParseDigestAuthorization(auth)["nonce"] + "/" +
                           ParseDigestAuthorization(auth)["nc"]);
            // Checks the answer against nonce number r; a negative r (no earlier nonce) never
            // matches.
            auto answers = [&](int r) {
                return r >= 0 && DigestAnswerIsRight(auth, "admin", "pw",
                                                     {"NVR", "nonce" + std::to_string(r)},
                                                     "GET", req.target);
            };
            // A correct answer for the nonce just retired is what makes the server add stale=true.
            bool stale = answers(round - 1); // right, but for the nonce that just expired
            if (answers(round)) {
                ++round; // the next request finds this nonce expired
                // In the stale-forever case, only the first accepted answer (round 1) gets a 200.
                // Later correct answers are turned into stale 401s that announce the next nonce.
                if (!staleForever || round == 1) {
                    c.Respond(200, "OK", "in");
                    return;
                }
                stale = true;
            }
            c.Respond(401, "Unauthorized", "",
                      "WWW-Authenticate: Digest realm=\"NVR\", nonce=\"nonce" +
                          std::to_string(round) + "\", qop=\"auth\"" +
                          (stale ? ", stale=true" : "") + "\r\n");
        });
        HttpGet http;
        ASSERT_TRUE(http.Connect("127.0.0.1", "admin", "pw", 2000, 0, peer.Port()));
        // Bare, then answered with nonce0 at count 1, which is accepted and moves round to 1.
        EXPECT_TRUE(http.SendGet("/a")); // the first challenge, answered: nonce0 expires
        const bool second = http.SendGet("/a");
        std::lock_guard lock(mutex);
        if (!staleForever) {
            EXPECT_TRUE(second);
            // The second call sent nonce0 at count 2 up front, was told it was stale, and answered
            // nonce1 from count 1 within the same call.
            EXPECT_EQ(seen, (std::vector<std::string>{"/", "nonce0/00000001", "nonce0/00000002",
                                                      "nonce1/00000001"}));
        } else {
            EXPECT_FALSE(second);
            // Five requests in all shows the stale retry is bounded and not repeated on each new
            // stale reply.
            EXPECT_EQ(seen.size(), 5u); // up front, the stale retry and one more; no loop
        }
    }

    // A wrong password meets a challenge without stale: no retry.
    ScriptedPeer peer;
    // This challenge has no stale flag, so a refused answer gives the client no reason to retry.
    peer.OnRequest([](const PeerRequest&, PeerConnection& c) {
        c.Respond(401, "Unauthorized", "",
                  "WWW-Authenticate: Digest realm=\"NVR\", nonce=\"n\", qop=\"auth\"\r\n");
    });
    HttpGet http;
    ASSERT_TRUE(http.Connect("127.0.0.1", "admin", "wrong", 2000, 0, peer.Port()));
    EXPECT_FALSE(http.SendGet("/a")); // the challenge and its one answer
    EXPECT_FALSE(http.SendGet("/a")); // up front with the same nonce: refused, no retry
    // One bare and one answered request in the first call, then one up-front request in the second
    // with no retry.
    EXPECT_EQ(peer.Requests().size(), 3u);
}

// The body of a 401 that is answered is read only so far: an endless one, or one that drips,
// costs the connection, not the caller's time, and the answer still goes out.
TEST_F(HttpGetTest, AnEndlessOrDrippingChallengeBodyCannotHoldTheCall) {
    for (const bool drip : {false, true}) {
        SCOPED_TRACE(drip ? "dripping" : "endless");
        ScriptedPeer peer;
        // After the 401 head, the peer streams chunks until Send fails: 16 KiB chunks as fast as
        // possible, or one byte every 200 ms.
        peer.OnRequest([drip](const PeerRequest& req, PeerConnection& c) {
            if (req.Header("Authorization") == "Basic YWRtaW46cHc=") { // admin:pw
                c.Respond(200, "OK", "in");
                return;
            }
            if (!c.Send("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"R\"\r\n"
                        "Transfer-Encoding: chunked\r\n\r\n"))
                return;
            const std::string chunk = drip ? "1\r\nx\r\n" : "4000\r\n" + std::string(0x4000, 'x') + "\r\n";
            while (c.Send(chunk))
                if (drip)
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
        });
        HttpGet http;
        // The 30 s receive time-out is far above the 5 s bound, so the bound can only hold if the
        // client limits how long it reads the challenge body.
        ASSERT_TRUE(http.Connect("127.0.0.1", "admin", "pw", 30000, 0, peer.Port()));
        const auto started = Clock::now();
        EXPECT_TRUE(http.SendGet("/config/datetime")) << http.ErrorText();
        EXPECT_LT(Clock::now() - started, std::chrono::seconds(5));
        // The answered retry still gets the 200 body after the 401 body was cut short.
        EXPECT_EQ(ReadAll(http), "in");
    }
}

// Once forgotten, the password is gone from the client: the next request can only send what a
// blank password gives ("admin:"), never the old secret.
TEST_F(HttpGetTest, ForgottenCredentialsAreNotSentAgain) {
    ScriptedPeer peer;
    peer.OnRequest([](const PeerRequest&, PeerConnection& c) {
        c.Respond(401, "Unauthorized", "", "WWW-Authenticate: Basic realm=\"R\"\r\n");
    });
    HttpGet http;
    ASSERT_TRUE(http.Connect("127.0.0.1", "admin", "s3cret", 2000, 0, peer.Port()));
    // Two requests: the bare one, then the Basic answer with the real password.
    EXPECT_FALSE(http.SendGet("/a")); // nothing up front, then Basic admin:s3cret
    http.ForgetCredentials();
    // With the password now blank, the request carries the blank-password Basic header up front,
    // as a fresh blank-password connection would, and no third attempt is made.
    EXPECT_FALSE(http.SendGet("/a"));
    const std::vector<PeerRequest> all = peer.Requests();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].Header("Authorization"), "Basic YWRtaW46czNjcmV0");
    EXPECT_EQ(all[2].Header("Authorization"), "Basic YWRtaW46"); // "admin:"
}

TEST_F(HttpGetTest, Status409FailsWithTheResponseReadable) {
    ScriptedPeer peer;
    peer.OnRequest([](const PeerRequest&, PeerConnection& c) { c.Respond(409, "Conflict", "busy"); });
    HttpGet http;
    ASSERT_TRUE(http.Connect("127.0.0.1", "admin", "", 2000, 0, peer.Port()));
    // A 409 makes SendGet fail, but the status code and body stay readable.
    EXPECT_FALSE(http.SendGet("/config/storageformat?raid=1"));
    int code = 0;
    ASSERT_TRUE(http.QueryStatusCode(code));
    EXPECT_EQ(code, 409);
    EXPECT_EQ(ReadAll(http), "busy");

    char buf[64];
    size_t len = sizeof buf;
    // A failed Get leaves len at the capacity it was given and reports no partial length.
    EXPECT_FALSE(http.Get("/config/storageformat?raid=1", buf, len));
    EXPECT_EQ(len, sizeof buf);
}

// The peer answers "/N" with the first N bytes of the lettered body, so each case picks its own
// body size.
TEST_F(HttpGetTest, GetStopsBeforeThePieceThatWouldFillTheCapacity) {
    ScriptedPeer peer;
    std::string body;
    for (int i = 0; i < 70000; ++i)
        body += char('a' + i % 26);
    peer.OnRequest([&](const PeerRequest& req, PeerConnection& c) {
        c.Respond(200, "OK", body.substr(0, std::stoul(req.target.substr(1))));
    });
    HttpGet http;
    ASSERT_TRUE(http.Connect("127.0.0.1", "admin", "", 2000, 0, peer.Port()));
    const struct {
        size_t size, capacity;
        bool whole; // the whole body fits
    } cases[] = {{70000, 64000, false}, {64000, 64000, false}, {63999, 64000, true},
                 {5000, 64000, true},   {0, 64000, true},      {10, 0, false}};
    std::vector<char> buf(70000);
    for (const auto& c : cases) {
        size_t len = c.capacity;
        ASSERT_TRUE(http.Get("/" + std::to_string(c.size), buf.data(), len)) << c.size;
        if (c.whole) {
            EXPECT_EQ(len, c.size);
        } else {
            // When the body is too long, len stays below the capacity and at most one kChunkSize
            // short of it. For 70000 bytes into 64000, len lies between 64000 - kChunkSize and
            // 63999.
            EXPECT_LE(len, c.capacity > 0 ? c.capacity - 1 : 0) << c.size;
            EXPECT_GE(len + HttpGet::kChunkSize, std::min(c.size, c.capacity)) << c.size;
        }
        // Whatever was kept must be an exact prefix of the body.
        EXPECT_EQ(std::string(buf.data(), len), body.substr(0, len));
    }
}

TEST_F(HttpGetTest, ABodyThatBreaksOffIsAFailureNotAShortSuccess) {
    ScriptedPeer peer;
    peer.OnRequest([](const PeerRequest&, PeerConnection& c) {
        // Content-Length promises 1000 bytes, but only 500 arrive before the close.
        c.Send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(500, 'x'));
        c.CloseAfter();
    });
    HttpGet http;
    ASSERT_TRUE(http.Connect("127.0.0.1", "admin", "", 2000, 0, peer.Port()));
    char buf[2000];
    size_t len = sizeof buf;
    EXPECT_FALSE(http.Get("/", buf, len));
    // As with the 409, the failed Get leaves len as it was given.
    EXPECT_EQ(len, sizeof buf);
    EXPECT_FALSE(http.ErrorText().empty());
}

// Close from another thread is how a stop reaches a worker blocked in the network.
TEST_F(HttpGetTest, CloseFromAnotherThreadEndsABlockedCallPromptly) {
    for (const bool afterHeaders : {false, true}) {
        ScriptedPeer peer;
        peer.OnRequest([&](const PeerRequest&, PeerConnection& c) {
            if (afterHeaders)
                c.Send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789");
            // Stall keeps the connection open and sends nothing more, so the client blocks either
            // before the status or in the middle of the body.
            c.Stall();
        });
        HttpGet http;
        // A time-out of 0 means only Close, not a receive time-out, can end the blocked call.
        ASSERT_TRUE(http.Connect("127.0.0.1", "admin", "", 0, 0, peer.Port())); // no time-out
        Clock::time_point closedAt;
        std::thread closer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            closedAt = Clock::now();
            http.Close();
        });
        bool ok;
        if (afterHeaders) {
            ASSERT_TRUE(http.SendGet("/image/jpeg.cgi"));
            // The 10 body bytes arrive, and the next read blocks until the other thread closes the
            // client.
            std::string got = ReadAll(http); // reads the 10 bytes, then blocks
            char more[16];
            size_t n = 0;
            ok = http.ReadAvailable(more, sizeof more, n);
            EXPECT_EQ(got, "0123456789");
        } else {
            ok = http.SendGet("/image/jpeg.cgi");
        }
        const auto returnedAt = Clock::now();
        closer.join();
        EXPECT_FALSE(ok);
        const auto lag = std::chrono::duration_cast<std::chrono::milliseconds>(returnedAt - closedAt);
        // The call must return within 150 ms of Close.
        EXPECT_LT(lag.count(), 150) << (afterHeaders ? "in the body" : "before the status");
        size_t n = 0;
        char b;
        // After Close, each later call fails at once instead of blocking or reconnecting.
        EXPECT_FALSE(http.ReadAvailable(&b, 1, n)); // closed: later calls fail at once
        EXPECT_FALSE(http.SendGet("/"));
    }
}

TEST_F(HttpGetTest, ReceiveTimeOutEndsAStalledExchange) {
    ScriptedPeer peer;
    peer.OnRequest([](const PeerRequest&, PeerConnection& c) { c.Stall(); });
    HttpGet http;
    ASSERT_TRUE(http.Connect("127.0.0.1", "admin", "", 300, 0, peer.Port()));
    const auto start = Clock::now();
    EXPECT_FALSE(http.SendGet("/config/datamatch"));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    // The stall must last about the full 300 ms time-out, not end early, and must end well before
    // 2 s; the error text names the time-out.
    EXPECT_GE(took.count(), 280);
    EXPECT_LT(took.count(), 2000);
    EXPECT_NE(http.ErrorText().find("300 ms"), std::string::npos) << http.ErrorText();
}

// The peer sends a first Set-Cookie of N characters and then a second, so each case tests both the
// length limit and which header is returned.
TEST_F(HttpGetTest, HeaderQueriesRefuseValuesOver127Characters) {
    ScriptedPeer peer;
    peer.OnRequest([](const PeerRequest& req, PeerConnection& c) {
        const size_t n = std::stoul(req.target.substr(1));
        c.Respond(200, "OK", "", "Set-Cookie: " + std::string(n, 'c') + "\r\nSet-Cookie: second\r\n");
    });
    HttpGet http;
    ASSERT_TRUE(http.Connect("127.0.0.1", "", "", 2000, 0, peer.Port()));
    std::string cookie = "before";
    // With no response yet there is no header to query, so the query fails.
    EXPECT_FALSE(http.QuerySetCookie(cookie)); // no request yet
    ASSERT_TRUE(http.SendGet("/127"));
    ASSERT_TRUE(http.QuerySetCookie(cookie));
    // A value of exactly 127 characters passes, and the first Set-Cookie wins over the second.
    EXPECT_EQ(cookie, std::string(127, 'c')); // the first of two
    ASSERT_TRUE(http.SendGet("/128"));
    cookie = "before";
    EXPECT_FALSE(http.QuerySetCookie(cookie));
    // A 128-character value is refused, and the output string keeps its earlier contents.
    EXPECT_EQ(cookie, "before");
    std::string challenge;
    // This response has no WWW-Authenticate header at all, so the query fails.
    EXPECT_FALSE(http.QueryAuthenticateHeader(challenge));
}

TEST_F(HttpGetTest, ParseAuthSchemeIgnoresLetterCaseAndKeepsTheRest) {
    HttpGet http;
    const struct {
        const char* header;
        int mode;
        const char* rest;
    } cases[] = {{"Digest realm=\"x\"", 1, "realm=\"x\""},
                 {"digest realm=\"x\"", 1, "realm=\"x\""}, // schemes ignore letter case
                 {"Basic realm=\"x\"", 0, "realm=\"x\""},
                 {"Digest", 1, "Digest"},
                 {"", 0, ""}};
    for (const auto& c : cases) {
        std::string header = c.header;
        // Returns 1 for Digest and 0 for otherwise, ignoring letter case; it strips the scheme and
        // the following blank from the header and stores the mode. "Digest" with nothing after it
        // is left whole but still gives 1.
        EXPECT_EQ(http.ParseAuthScheme(header), c.mode) << c.header;
        EXPECT_EQ(header, c.rest);
        EXPECT_EQ(http.AuthMode(), c.mode);
    }
}

TEST_F(HttpGetTest, PostFormSendsTheUtf8BodyWithOnlyTheCallersHeaders) {
    ScriptedPeer peer;
    peer.OnRequest([](const PeerRequest&, PeerConnection& c) {
        c.Respond(200, "OK", "success", "Set-Cookie: myquenor=abc123; path=/\r\n");
    });
    HttpGet http;
    ASSERT_TRUE(http.Connect("127.0.0.1", "", "", 2000, 0, peer.Port()));
    // With kAuthNone, the post carries no Authorization header at all.
    http.SetAuthMode(HttpGet::kAuthNone);
    // The body is raw UTF-8 plus a trailing blank line, and it must reach the server unchanged,
    // with Content-Length counting its bytes.
    const std::string body = "email=j%C3%B8rn&name_first=J\xc3\xb8rn&city=\xe6\x9d\xb1\xe4\xba\xac"
                             "\r\n\r\n";
    ASSERT_TRUE(http.PostForm("/account/?add",
                              "Content-Type: application/x-www-form-urlencoded\r\n"
                              "Cookie: myquenor=abc123;\r\n",
                              body));
    PeerRequest req = peer.Requests().back();
    // Between the request line and Content-Length, only Host, User-Agent and the caller's own
    // headers appear.
    EXPECT_EQ(req.head, "POST /account/?add HTTP/1.1\r\n" + HostHeader(peer) +
                            "User-Agent: DeziZIZ/1.0\r\n"
                            "Content-Type: application/x-www-form-urlencoded\r\n"
                            "Cookie: myquenor=abc123;\r\n"
                            "Content-Length: " +
                            std::to_string(body.size()) + "\r\n\r\n");
    EXPECT_EQ(req.body, body);
    EXPECT_EQ(ReadAll(http), "success");
    std::string cookie;
    ASSERT_TRUE(http.QuerySetCookie(cookie));
    // The whole Set-Cookie value is returned, attributes included.
    EXPECT_EQ(cookie, "myquenor=abc123; path=/");

    // Mode 0 always sends Basic "user:password"; no content type unless the caller gives one.
    HttpGet basic;
    ASSERT_TRUE(basic.Connect("127.0.0.1", "admin", "", 2000, 0, peer.Port()));
    ASSERT_TRUE(basic.PostForm("/x", "", "a=1"));
    req = peer.Requests().back();
    EXPECT_EQ(req.Header("Authorization"), "Basic YWRtaW46");
    EXPECT_FALSE(req.HasHeader("Content-Type"));
    // The post sends no Expect header, so the body goes out at once.
    EXPECT_FALSE(req.HasHeader("Expect"));

    // A caller header block separated by a bare LF is refused rather than sent.
    EXPECT_FALSE(basic.PostForm("/x", "X-A: 1\nX-Injected: 1", "a=1")); // lone LF refused
}

TEST_F(HttpGetTest, PostFileSendsTheMultipartBodyByteForByte) {
    ScriptedPeer peer;
    char dirTemplate[] = "/tmp/skarvel-upload-XXXXXX";
    const std::string dir = ::mkdtemp(dirTemplate);
    auto write = [&](const std::string& name, const std::string& content) {
        std::ofstream(dir + "/" + name, std::ios::binary) << content;
        return dir + "/" + name;
    };
    const std::string small = write("cfg.txt", "line1\nline2");
    // The file has 100 'n' bytes, a NUL, then 69899 more bytes, 70000 in all; since only the part
    // before the NUL is sent, the size limit is not reached.
    const std::string nul = write("nul.bin", std::string(100, 'n') + '\0' + std::string(69899, 'z'));
    // At 63900 bytes the file alone is under 64000, but with the boundary and part headers added
    // the body goes past the limit.
    const std::string big = write("big.txt", std::string(63900, 'b'));
    const std::string quoted = write("a\"b.txt", "x");

    HttpGet http;
    ASSERT_TRUE(http.Connect("127.0.0.1", "admin", "pw", 2000, 0, peer.Port()));
    ASSERT_TRUE(http.PostFile("/config/upload", small));
    PeerRequest req = peer.Requests().back();
    const std::string boundary = "-----------------------------7db8c2d40636";
    // The filename field carries the path exactly as it was passed in, not just its last part.
    EXPECT_EQ(req.body, boundary + "\r\nContent-Disposition: form-data; name=\"upfile\"; "
                                   "filename=\"" + small + "\"\r\nContent-Type: text/plain\r\n\r\n"
                                   "line1\nline2\r\n" + boundary + "--\r\n");
    EXPECT_EQ(req.Header("Content-Type"), "multipart/form-data; boundary=" + boundary);
    EXPECT_EQ(req.Header("Accept"), "*/*");
    EXPECT_EQ(req.Header("Authorization"), "Basic YWRtaW46cHc=");

    ASSERT_TRUE(http.PostFile("/config/upload", nul)); // content ends at the first NUL
    req = peer.Requests().back();
    EXPECT_EQ(req.body, boundary + "\r\nContent-Disposition: form-data; name=\"upfile\"; "
                                   "filename=\"" + nul + "\"\r\nContent-Type: text/plain\r\n\r\n" +
                                   std::string(100, 'n') + "\r\n" + boundary + "--\r\n");

    const size_t before = peer.Requests().size();
    EXPECT_FALSE(http.PostFile("/config/upload", big));     // body would pass 64000 bytes
    EXPECT_FALSE(http.PostFile("/config/upload", quoted));  // a quote in the name would break the form-data header
    EXPECT_FALSE(http.PostFile("/config/upload", dir + "/missing"));
    // None of the three refused uploads put anything on the wire.
    EXPECT_EQ(peer.Requests().size(), before);
    std::filesystem::remove_all(dir);
}

TEST_F(HttpGetTest, MalformedRepliesFailCleanly) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"binary junk", std::string("\x00\xff\x13\x37junk\r\n\r\n", 12)},
        {"no status code", "HTTP/1.1 abc\r\n\r\n"},
        {"closed inside the headers", "HTTP/1.1 200 OK\r\nContent-Le"},
        {"oversized header", "HTTP/1.1 200 OK\r\nX-Big: " + std::string(300000, 'h') + "\r\n\r\n"},
        {"nothing at all", ""},
    };
    // Each reply is sent and the connection closed, so the client cannot wait for more bytes to
    // fix the reply.
    for (const auto& c : cases) {
        ScriptedPeer peer;
        peer.OnRequest([&](const PeerRequest&, PeerConnection& conn) {
            conn.Send(c.bytes);
            conn.CloseAfter();
        });
        HttpGet http;
        ASSERT_TRUE(http.Connect("127.0.0.1", "admin", "", 2000, 0, peer.Port()));
        EXPECT_FALSE(http.SendGet("/config/datetime")) << c.name;
        // Status 0 means no status line was taken from the bytes.
        EXPECT_EQ(http.CheckStatus(), 0) << c.name;
        EXPECT_FALSE(http.ErrorText().empty()) << c.name;
    }
}

TEST_F(HttpGetTest, ALargeBodyArrivesIntactWhileTheReaderLagsBehind) {
    // A 10 MiB body whose bytes vary with their position, so lost, repeated or reordered pieces
    // would show in the comparison.
    std::string body(10 * 1024 * 1024, '\0');
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = char((i * 131) >> 7);
    ScriptedPeer peer;
    peer.OnRequest([&](const PeerRequest&, PeerConnection& c) { c.Respond(200, "OK", body); });
    HttpGet http;
    ASSERT_TRUE(http.Connect("127.0.0.1", "admin", "", 5000, 0, peer.Port()));
    ASSERT_TRUE(http.SendGet("/image/jpeg.cgi"));
    std::string got;
    char buf[64000];
    size_t n = 0;
    for (int reads = 0; http.ReadAvailable(buf, sizeof buf, n) && n > 0; ++reads) {
        got.append(buf, n);
        if (reads % 20 == 0) // let the peer run ahead so the client has to hold it back
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A final n of 0 means the loop ended at the end of the body, not on a failed read.
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(got.size(), body.size());
    EXPECT_TRUE(got == body);
}

// Device requests carry device passwords on the local network: no proxy sees them, whatever
// the environment says. Form posts (the cloud) follow the environment's proxy.
TEST_F(HttpGetTest, DevicesAreNeverReachedThroughAProxy) {
    ScriptedPeer proxy, device;
    const std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.Port());
    // Both lower- and upper-case variable names are set, so the client ignores the proxy for
    // devices whatever the spelling.
    for (const char* name : {"http_proxy", "HTTPS_PROXY", "ALL_PROXY"})
        ::setenv(name, proxyUrl.c_str(), 1);
    HttpGet http;
    ASSERT_TRUE(http.Connect("127.0.0.1", "admin", "", 2000, 0, device.Port()));
    ASSERT_TRUE(http.SendGet("/system.cgi?AdminPassword=x"));
    EXPECT_EQ(device.Requests().size(), 1u);
    EXPECT_EQ(proxy.Requests().size(), 0u);

    HttpGet cloud;
    // A .invalid name never resolves, so this post can only succeed by going through the proxy.
    ASSERT_TRUE(cloud.Connect("cloud.invalid", "", "", 2000, 0, 8080)); // never resolved here
    ASSERT_TRUE(cloud.PostForm("/signin", "", "a=1"));
    ASSERT_EQ(proxy.Requests().size(), 1u);
    // The proxy receives the full absolute URL as the request target.
    EXPECT_EQ(proxy.Requests()[0].target, "http://cloud.invalid:8080/signin");
    // Clears the proxy variables again so later tests are not sent through the proxy.
    ClearNetworkEnvironment();
}

// GETs forgive every certificate fault; form posts and uploads none.
TEST_F(HttpGetTest, CertificateLeniencyByKindOfRequest) {
    TestPki pki;
    ::setenv("SSL_CERT_FILE", pki.CaFile().c_str(), 1);
    using Leaf = TestPki::Leaf;
    const struct {
        Leaf leaf;
        const char* name;
        bool get, form, upload;
    } cases[] = {
        {Leaf::kGood, "good", true, true, true},
        {Leaf::kExpired, "expired", true, false, false},
        {Leaf::kWrongName, "wrong name", true, false, false},
        {Leaf::kSelfSigned, "self-signed", true, false, false},
    };
    // A one-byte file to upload; its content does not matter here.
    char fileTemplate[] = "/tmp/skarvel-cert-XXXXXX";
    const int fd = ::mkstemp(fileTemplate);
    (void)!::write(fd, "x", 1);
    ::close(fd);
    for (const auto& c : cases) {
        SSL_CTX* ctx = pki.ServerContext(c.leaf);
        ScriptedPeer peer(ctx);
        SSL_CTX_free(ctx);
        HttpGet http;
        ASSERT_TRUE(http.Connect("127.0.0.1", "admin", "", 3000, 1, peer.Port()));
        EXPECT_EQ(http.SendGet("/config/myquenordiscovery"), c.get) << c.name;
        EXPECT_EQ(http.PostForm("/signin", "", "a=1"), c.form) << c.name << " " << http.ErrorText();
        // CertificateRefused is true exactly when the form post failed over the certificate.
        EXPECT_EQ(http.CertificateRefused(), !c.form) << c.name;
        EXPECT_EQ(http.PostFile("/up", fileTemplate), c.upload) << c.name;
    }
    std::remove(fileTemplate);

    // Without the test CA in the trust store even a good certificate fails a form post.
    ::unsetenv("SSL_CERT_FILE");
    SSL_CTX* ctx = pki.ServerContext(Leaf::kGood);
    ScriptedPeer peer(ctx);
    SSL_CTX_free(ctx);
    HttpGet http;
    ASSERT_TRUE(http.Connect("127.0.0.1", "", "", 3000, 1, peer.Port()));
    // With the test CA no longer trusted, the form post fails, while the GET still succeeds
    // because it forgives the certificate.
    EXPECT_FALSE(http.PostForm("/signin", "", "a=1"));
    EXPECT_TRUE(http.SendGet("/"));
}
} // namespace

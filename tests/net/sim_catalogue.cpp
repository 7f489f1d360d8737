// HttpGet, the device controller and skarvel-cli against skarvel-sim, run inside the namespaces
// of scripts/netns with tests/net/sim_catalogue.json (see CMakeLists.txt). Devices use their
// real ports (80, 443); the sim's state file shows what each request did to the device.
#include "core/net/HttpGet.h"
#include "core/net/NvrDevice.h"
#include "core/setup/SnapshotReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

namespace {
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

// Fixed addresses of the simulated devices. The tests below use them as a Basic recorder, a Digest
// recorder, a recorder with an empty password, one that answers 409, one with a faulty body, and
// three cameras. The cloud alone is reached by name.
constexpr const char* kBasic = "10.77.0.10";
constexpr const char* kDigest = "10.77.0.11";
constexpr const char* kBlank = "10.77.0.12";
constexpr const char* kRefuses = "10.77.0.13";
constexpr const char* kFaulty = "10.77.0.14";
constexpr const char* kCam1 = "10.77.0.21";
constexpr const char* kCam2 = "10.77.0.22";
constexpr const char* kCam3 = "10.77.0.23";
constexpr const char* kCloud = "cloud.myquenor.test";

// The simulator rewrites its state file before each reply leaves, so it is current here.
json SimState() {
    // SetUp skips every test when this variable is unset, so by the time a test calls this it
    // always names the state file.
    std::ifstream in(std::getenv("SKARVEL_SIM_STATE"));
    // With allow_exceptions false, a file that cannot be parsed yields a discarded value instead
    // of throwing. The last argument accepts comments in the file.
    return json::parse(in, nullptr, false, true);
}

// Scans the array under kind for the entry whose id matches. When none matches, it returns an
// empty object, so a missing device shows up as failed expectations on its fields.
json Device(const json& state, const char* kind, const char* id) {
    for (const json& d : state[kind])
        if (d["id"] == id)
            return d;
    return json::object();
}

// Every test is skipped unless the harness exported the simulator's state path.
struct SimTest : ::testing::Test {
    void SetUp() override {
        if (!std::getenv("SKARVEL_SIM_STATE"))
            GTEST_SKIP() << "runs inside scripts/netns with skarvel-sim";
        for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY",
                                 "ALL_PROXY", "all_proxy"})
            ::unsetenv(name); // the trust store the harness set up stays
    }
    // Drains the current body. ReadAvailable sets n on each call. The loop ends when it returns
    // false or reports zero bytes, so a body cut short by Close comes back partial rather than as
    // an error.
    std::string ReadAll(HttpGet& http) {
        std::string body;
        char buf[8192];
        size_t n = 0;
        while (http.ReadAvailable(buf, sizeof buf, n) && n > 0)
            body.append(buf, n);
        return body;
    }
};

// One connection per behaviour: Basic with a password, Basic with an empty password, Digest reused
// across two requests, and a refusal.
TEST_F(SimTest, BasicWithAndWithoutPasswordDigestOnceAnd409) {
    HttpGet withPassword;
    ASSERT_TRUE(withPassword.Connect(kBasic, "admin", "Secret12", 6000, 0, 0));
    ASSERT_TRUE(withPassword.SendGet("/config/datetime"));
    EXPECT_NE(ReadAll(withPassword).find("timezone="), std::string::npos);

    HttpGet blank; // the hand-built "admin:" header
    ASSERT_TRUE(blank.Connect(kBlank, "admin", "", 6000, 0, 0));
    EXPECT_TRUE(blank.SendGet("/config/datamatch"));

    HttpGet digest; // the challenge is answered within the first call
    ASSERT_TRUE(digest.Connect(kDigest, "admin", "pa#ss+1 x", 6000, 0, 0));
    EXPECT_TRUE(digest.SendGet("/config/datetime"));
    // The client keeps the Digest mode after the first exchange. The sim's log of the second
    // request, with nonce count 00000002, shows it reused the earlier challenge instead of drawing
    // a new one.
    EXPECT_EQ(digest.AuthMode(), HttpGet::kAuthDigest);
    EXPECT_TRUE(digest.SendGet("/config/storageinfo?storageid=1"));
    const json log = SimState()["log"];
    EXPECT_EQ(log.back()["auth"], "digest nc=00000002");

    HttpGet refused;
    ASSERT_TRUE(refused.Connect(kRefuses, "admin", "Secret12", 6000, 0, 0));
    // SendGet reports failure on the refusal, yet CheckStatus still returns the status the device
    // sent.
    EXPECT_FALSE(refused.SendGet("/config/datetime"));
    EXPECT_EQ(refused.CheckStatus(), 409);
}

TEST_F(SimTest, LongBodyStalledBodyAndCertificates) {
    HttpGet http;
    ASSERT_TRUE(http.Connect(kFaulty, "admin", "Secret12", 6000, 0, 0));
    // len goes in as the room Get may fill and comes back as the bytes stored. The checks require
    // that the long body was cut below 64000 bytes but within one kChunkSize of that limit.
    std::vector<char> buf(70000);
    size_t len = 64000;
    ASSERT_TRUE(http.Get("/config/datamatch", buf.data(), len));
    EXPECT_LE(len, 63999u);
    EXPECT_GT(len, 64000u - HttpGet::kChunkSize);

    // The body stalls half-way: a Close from another thread ends the wait at once.
    ASSERT_TRUE(http.SendGet("/config/storageinfo?storageid=0"));
    Clock::time_point closedAt;
    std::thread closer([&] {
        std::this_thread::sleep_for(300ms);
        closedAt = Clock::now();
        http.Close();
    });
    ReadAll(http);
    // The lag is counted from just before Close. The blocked read must return within 150 ms of it
    // instead of waiting out the stall.
    const auto lag = Clock::now() - closedAt;
    closer.join();
    EXPECT_LT(lag, 150ms);

    // The recorder's self-signed certificate: fine for GETs, not for a form post.
    HttpGet secure;
    // With the fifth argument set, the client reports port 443 even though 6000 was passed.
    ASSERT_TRUE(secure.Connect(kBasic, "admin", "Secret12", 6000, 1, 0));
    EXPECT_EQ(secure.Port(), 443);
    // The same certificate is accepted for a GET, while the form post to the same path is expected
    // to fail.
    EXPECT_TRUE(secure.SendGet("/config/myquenorportal"));
    EXPECT_FALSE(secure.PostForm("/config/myquenorportal", "", "a=1"));
}

TEST_F(SimTest, FormPostToTheCloudCarriesUtf8AndReturnsTheCookie) {
    HttpGet cloud;
    ASSERT_TRUE(cloud.Connect(kCloud, "", "", 15000, 1, 0));
    // The cloud gets no credentials: the account is empty and the mode is set to none before the
    // post.
    cloud.SetAuthMode(HttpGet::kAuthNone);
    // The email is percent-escaped, while the names are raw UTF-8 bytes. The state check below
    // expects the escapes decoded (%2B becoming +) and the raw bytes stored unchanged.
    const std::string body =
        "client=skarvel&wizard_version=2.1.0&lang=0&action=sign-up&accept=accept"
        "&email=j%C3%B8rn%2Bnvr@example.com&password=secret12&password_verify=secret12"
        "&name_first=J\xc3\xb8rn&name_last=\xe6\x9d\xb1\xe4\xba\xac&err_count=0\r\n\r\n";
    ASSERT_TRUE(cloud.PostForm("/signin",
                               "Content-Type: application/x-www-form-urlencoded; charset=utf-8",
                               body))
        << cloud.ErrorText();
    // rfind with position 0 returns 0 only when the string starts with the text, so this is a
    // prefix test.
    EXPECT_EQ(ReadAll(cloud).rfind("success", 0), 0u);
    std::string cookie;
    ASSERT_TRUE(cloud.QuerySetCookie(cookie));
    EXPECT_EQ(cookie.rfind("myquenor=", 0), 0u);
    // found makes the test fail when no account matches, which the loop's own expectations alone
    // would not.
    bool found = false;
    const json state = SimState();
    for (const json& a : state["cloud"]["accounts"])
        if (a["email"] == "j\xc3\xb8rn+nvr@example.com") {
            found = true;
            EXPECT_EQ(a["first"], "J\xc3\xb8rn");
            EXPECT_EQ(a["last"], "\xe6\x9d\xb1\xe4\xba\xac");
        }
    EXPECT_TRUE(found) << state["cloud"].dump();
}

// Polls like a page does; a Digest challenge fails a command once and a page starts it again.
struct Runner {
    // Each Run starts a command and polls every 10 ms until the state leaves CHANNEL_WAITING or 40
    // s pass. A timeout therefore returns CHANNEL_WAITING.
    CNvrDevice& nvr;
    int restarts = 0;
    int Run(const std::function<bool()>& start) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            // A refused start returns -1 at once, so it is never retried.
            if (!start())
                return -1;
            const auto end = Clock::now() + 40s;
            while (nvr.State() == CHANNEL_WAITING && Clock::now() < end)
                std::this_thread::sleep_for(10ms);
            // A retry happens only on the first attempt, and only when the command failed in
            // Digest mode with a 401 in its error text. restarts adds up across every Run on this
            // Runner.
            if (nvr.State() != CHANNEL_FAILED || nvr.AuthMode() != HttpGet::kAuthDigest ||
                attempt == 1 || nvr.LastError().find("401") == std::string::npos)
                break;
            ++restarts;
        }
        return nvr.State();
    }
};

// Runs each recorder command against one device. Each must end in done, and the device's side
// effects are read back from the sim only when success is expected.
void RecorderCatalogue(const char* address, const char* id, const char* password,
                       bool expectSuccess, int expectRestarts) {
    // This is called for three devices, so failures are tagged with the id.
    SCOPED_TRACE(id);
    CNvrDevice nvr;
    Runner r{nvr};
    const int done = expectSuccess ? CHANNEL_READY : CHANNEL_FAILED;
    const char* user = "admin";

    // The two FormatStorage calls differ only in their last four arguments. The sim records the
    // first as a bay format and the second with raid 1.
    EXPECT_EQ(r.Run([&] { return nvr.FormatStorage(address, 80, user, password, 0, 1, 2, -1); }),
              done);
    if (expectSuccess) {
        EXPECT_EQ(Device(SimState(), "recorders", id)["format"]["kind"], "bay");
    }
    EXPECT_EQ(r.Run([&] { return nvr.PollFormat(address, 80, user, password); }), done);
    if (expectSuccess) {
        EXPECT_GT(nvr.FormatStatus(), 0);
    }
    std::this_thread::sleep_for(400ms); // the bay format is over
    EXPECT_EQ(r.Run([&] { return nvr.FormatStorage(address, 80, user, password, 0, 0, 0, 1); }),
              done);
    if (expectSuccess) {
        EXPECT_EQ(Device(SimState(), "recorders", id)["format"]["raid"], 1);
    }

    // The camera password holds # and &, and the sim must store it exactly as given.
    CNvrDevice::CameraToAdd cam{0, "Porch cam", kCam1, "00:1b:fe:21:00:21", 1,
                                "admin", "cam#1 &x", "Quenor", "KCM-5600X"};
    EXPECT_EQ(r.Run([&] { return nvr.AddCamera(address, 80, user, password, cam); }), done);
    if (expectSuccess) {
        const json cams = Device(SimState(), "recorders", id)["cameras"];
        ASSERT_EQ(cams.size(), 1u);
        EXPECT_EQ(cams[0]["name"], "Porch cam");
        EXPECT_EQ(cams[0]["account"], "admin");
        EXPECT_EQ(cams[0]["password"], "cam#1 &x");
        // account_raw is the account field as it arrived on the wire. base64_ok is the sim's
        // verdict on decoding it.
        EXPECT_EQ(cams[0]["account_raw"], "YWRtaW4=");
        EXPECT_EQ(cams[0]["base64_ok"], true);
    }
    EXPECT_EQ(r.Run([&] { return nvr.DeleteCamera(address, 80, user, password, 0); }), done);
    if (expectSuccess) {
        EXPECT_TRUE(Device(SimState(), "recorders", id)["cameras"].empty());
    }

    EXPECT_EQ(r.Run([&] { return nvr.SetRegStatus(address, 80, user, password); }), done);
    if (expectSuccess) {
        EXPECT_EQ(Device(SimState(), "recorders", id)["regstatus"], 1);
    }
    EXPECT_EQ(r.Run([&] { return nvr.QueryPortal(address, 80, user, password); }), done);
    if (expectSuccess) {
        // A successful summary starts with "1&". After a refusal it stays "-1".
        EXPECT_EQ(nvr.PortalSummary().rfind("1&", 0), 0u) << nvr.PortalSummary();
    } else {
        EXPECT_EQ(nvr.PortalSummary(), "-1");
    }

    // Secure ones: port 443 whatever is given.
    EXPECT_EQ(r.Run([&] {
                  return nvr.SendRegInfo(address, 80, user, password, "ann+nvr@example.com",
                                         "p&w d");
              }),
              done);
    // Checked even for the refusing recorder: the port is chosen before any reply.
    EXPECT_EQ(nvr.Port(), 443);
    if (expectSuccess) {
        const json reg = Device(SimState(), "recorders", id)["reginfo"];
        EXPECT_EQ(reg["email"], "ann+nvr@example.com");
        EXPECT_EQ(reg["password"], "p&w d");
    }
    // On success the first camera entry names kCam1's address. After a refusal the list is empty.
    EXPECT_EQ(r.Run([&] { return nvr.DiscoverCameras(address, 80, user, password); }), done);
    if (expectSuccess) {
        EXPECT_GE(nvr.CameraCount(), 1);
        EXPECT_NE(nvr.NextCameraEntry().find(kCam1), std::string::npos);
    } else {
        EXPECT_EQ(nvr.NextCameraEntry(), "");
    }
    // Every command must have finished on its first attempt, including the Digest ones.
    EXPECT_EQ(r.restarts, expectRestarts);
}

TEST_F(SimTest, EveryRecorderCommandWithBasicDigestAndRefusal) {
    RecorderCatalogue(kBasic, "basic", "Secret12", true, 0);
    // The first reply of the registration status lacked "1": it was asked twice.
    int asked = 0;
    const json state = SimState();
    // All three catalogues share one log, so only 200 replies to the basic recorder's regstatus
    // request are counted. Each comparison adds 0 or 1.
    for (const json& entry : state["log"])
        asked += entry["device"] == "basic" && entry["request"] == "myquenorregstatus" &&
                 entry["outcome"].get<std::string>().rfind("200", 0) == 0;
    EXPECT_EQ(asked, 2);
    RecorderCatalogue(kDigest, "digest", "pa#ss+1 x", true, 0); // answered inside each command
    RecorderCatalogue(kRefuses, "refuses", "Secret12", false, 0);
}

TEST_F(SimTest, EveryCameraCommand) {
    CNvrDevice nvr;
    Runner r{nvr};
    EXPECT_EQ(r.Run([&] { return nvr.CheckCameraLogin(kCam1, 80, "admin", "cam#1 &x"); }),
              CHANNEL_READY);
    // A wrong password must end the check as failed, not ready.
    EXPECT_EQ(r.Run([&] { return nvr.CheckCameraLogin(kCam1, 80, "admin", "wrong"); }),
              CHANNEL_FAILED);
    EXPECT_EQ(r.Run([&] {
                  return nvr.SetCameraAdminPassword(kCam1, 80, "admin", "cam#1 &x", "new#2 &y+");
              }),
              CHANNEL_READY);
    // The sim stored the new password, and the login that follows must succeed with it.
    EXPECT_EQ(Device(SimState(), "cameras", "cam1")["password"], "new#2 &y+");
    EXPECT_EQ(r.Run([&] { return nvr.CheckCameraLogin(kCam1, 80, "admin", "new#2 &y+"); }),
              CHANNEL_READY);
    // The camera echoes something else: the new password is not confirmed.
    EXPECT_EQ(r.Run([&] {
                  return nvr.SetCameraAdminPassword(kCam3, 80, "admin", "porch22", "fresh9");
              }),
              CHANNEL_FAILED);
    EXPECT_EQ(r.restarts, 0);

    // A fresh controller for the Digest camera, so its restart count starts at zero.
    CNvrDevice digest;
    Runner d{digest};
    EXPECT_EQ(d.Run([&] { return digest.CheckCameraLogin(kCam2, 80, "admin", "porch22"); }),
              CHANNEL_READY);
    EXPECT_EQ(d.restarts, 0);
}

// One controller talks to a Digest recorder and a Digest camera in turn, as the camera page
// does: each keeps its own challenge, so neither is ever refused for the other's nonce, and the
// recorder's command after the camera check is done on the first request.
TEST_F(SimTest, ADigestCameraLeavesTheRecordersAuthenticationAlone) {
    CNvrDevice nvr;
    Runner r{nvr};
    // Counts the log entries for one device whose auth field mentions a refusal.
    auto refusedAt = [](const char* id) {
        int refused = 0;
        const json state = SimState(); // kept: the loop runs over a part of it
        for (const json& entry : state["log"])
            refused += entry["device"] == id &&
                       entry["auth"].get<std::string>().find("refused") != std::string::npos;
        return refused;
    };
    ASSERT_EQ(r.Run([&] { return nvr.QueryPortal(kDigest, 80, "admin", "pa#ss+1 x"); }),
              CHANNEL_READY);
    ASSERT_EQ(r.Run([&] { return nvr.CheckCameraLogin(kCam2, 80, "admin", "porch22"); }),
              CHANNEL_READY);
    // The sim's count of myquenorportal requests to the Digest recorder. A challenge would add an
    // extra request.
    auto portalRequests = [] { return SimState()["requests"]["digest"]["myquenorportal"].get<int>(); };
    const int before = portalRequests();
    ASSERT_EQ(r.Run([&] { return nvr.QueryPortal(kDigest, 80, "admin", "pa#ss+1 x"); }),
              CHANNEL_READY);
    EXPECT_EQ(portalRequests(), before + 1); // answered up front, not challenged again
    EXPECT_EQ(refusedAt("digest"), 0);
    EXPECT_EQ(refusedAt("cam2"), 0);
    EXPECT_EQ(r.restarts, 0);

    // The same camera's picture, through a client of its own: right password, first request.
    HttpGet camera;
    ASSERT_TRUE(camera.Connect(kCam2, "admin", "porch22", 6000, 0, 0));
    // The picture must begin with the two bytes checked below and must arrive on the client's
    // first request.
    const auto picture = ReadSnapshot(camera, {}, kSnapshotLimit);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->substr(0, 2), std::string("\xFF\xD8", 2));
}

TEST_F(SimTest, CliGetShowsTheDevicesAnswer) {
    const std::string cli = SKARVEL_CLI_PATH;
    auto run = [&](const std::string& args, std::string& out) {
        // Only stdout is captured. The CLI's stderr is thrown away.
        FILE* p = ::popen((cli + " " + args + " 2>/dev/null").c_str(), "r");
        char buf[4096];
        size_t n;
        out.clear();
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        const int status = ::pclose(p);
        // The CLI's exit code, or -1 when it did not exit normally.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string out;
    EXPECT_EQ(run("get --user admin --password 'pa#ss+1 x' 10.77.0.11 /config/datetime", out), 0);
    // The output must not start with the status line followed directly by the body.
    EXPECT_EQ(out.rfind("HTTP/1.1 200 OK\ntimezone=", 0), std::string::npos); // date comes first
    EXPECT_NE(out.find("timezone="), std::string::npos);
    EXPECT_EQ(run("get --secure --user admin --password Secret12 10.77.0.10 "
                  "/config/myquenorportal", out), 0);
    EXPECT_NE(out.find("portal_url=cloud.myquenor.test"), std::string::npos);
    // For the refusing recorder the CLI exits with 1 and prints the 409 status line first.
    EXPECT_EQ(run("get --user admin --password Secret12 10.77.0.13 /config/datetime", out), 1);
    EXPECT_EQ(out.rfind("HTTP/1.1 409", 0), 0u);
}
} // namespace

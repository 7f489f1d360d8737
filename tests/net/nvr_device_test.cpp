/*
 * Drives CNvrDevice against ScriptedDevice, an in-process HTTP responder with a plain and a TLS
 * listener whose answers are scripted per request target. Each test arms answers with Answer and
 * starts one command. It then polls State through the fixture's Wait until the state leaves
 * CHANNEL_WAITING, and checks the final state, the recorded requests and the result getters.
 * Catalogue lists each command once with its exact expected target, transport, success body and
 * result check, so the success test and the refusal test walk the same table. The other tests
 * cover results named in the body, the retry, parsing bounds, digest auth, cancelling, shutdown
 * and isolation from an earlier UDP exchange.
 */
#include "NetTestEnv.h"
#include "ScriptedPeer.h"
#include "TestPki.h"

#include "core/discovery/UdpSocket.h"
#include "core/net/NvrDevice.h"

#include <gtest/gtest.h>
#include <openssl/ssl.h>

#include <chrono>
#include <functional>
#include <map>
#include <thread>

namespace {
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// One scripted answer; the handler takes status 0 to mean stall without replying.
struct Reply {
    Reply(int s, std::string b, std::string h = "", std::chrono::milliseconds d = {})
        : status(s), body(std::move(b)), extraHeaders(std::move(h)), delay(d) {}
    int status;
    std::string body;
    std::string extraHeaders;
    std::chrono::milliseconds delay; // before the answer goes out
};

// A recorder or camera reduced to a table of answers, on a plain and a TLS port. Unknown
// targets get 404. Each answer can be queued per target to script a sequence.
class ScriptedDevice {
public:
    // The constructor calls SSL_CTX_free on tls_ once secure_ has been built from it, so tls_ must
    // not be used after construction. Both peers share one handler, so a target's queue is used up
    // by requests on either port.
    ScriptedDevice() : tls_(MakeTls()), secure_(tls_) {
        SSL_CTX_free(tls_);
        auto handler = [this](const PeerRequest& req, PeerConnection& c) {
            // Default for targets with no queue; operator[] below inserts an empty queue for them,
            // which keeps them at 404.
            Reply reply{404, "not found", ""};
            {
                std::lock_guard lock(mutex_);
                auto& queue = answers_[req.target];
                if (!queue.empty()) {
                    reply = queue.front();
                    // Only the front is removed, and only while more than one reply remains, so
                    // {A, B} yields A, then B for every later request.
                    if (queue.size() > 1)
                        queue.erase(queue.begin());
                }
            }
            if (reply.status == 0) { // 0: never answer
                c.Stall();
                return;
            }
            // The sleep happens after the lock is released, so other requests can be served during
            // the delay.
            std::this_thread::sleep_for(reply.delay);
            // The reason phrase is "OK" only for 200; any other status, 2xx included, reads
            // "Failed".
            c.Respond(reply.status, reply.status == 200 ? "OK" : "Failed", reply.body,
                      reply.extraHeaders);
        };
        plain_.OnRequest(handler);
        secure_.OnRequest(handler);
    }

    // Answers for `target`, in order; the last one repeats.
    void Answer(const std::string& target, std::vector<Reply> replies) {
        // Replaces any earlier queue for the target rather than appending to it.
        std::lock_guard lock(mutex_);
        answers_[target] = std::move(replies);
    }
    int PlainPort() const { return plain_.Port(); }
    int SecurePort() const { return secure_.Port(); }
    // Returned by value as a snapshot; the tests compare sizes before and after a command to count
    // its requests.
    std::vector<PeerRequest> Plain() const { return plain_.Requests(); }
    std::vector<PeerRequest> Secure() const { return secure_.Requests(); }

private:
    static SSL_CTX* MakeTls() {
        // One static TestPki serves every ScriptedDevice, so all tests share the same self-signed
        // leaf.
        static TestPki pki;
        return pki.ServerContext(TestPki::Leaf::kSelfSigned);
    }
    SSL_CTX* tls_;
    std::mutex mutex_; // before the peers: their threads use it until the peers are gone
    std::map<std::string, std::vector<Reply>> answers_;
    ScriptedPeer plain_;
    ScriptedPeer secure_;
};

struct NvrDeviceTest : ::testing::Test {
    void SetUp() override { ClearNetworkEnvironment(); }

    ScriptedDevice device;
    // device is declared first, so its secure port exists when nvr is built; the options route
    // secure commands to that port.
    CNvrDevice nvr{NvrDeviceOptions{{}, device.SecurePort()}};

    // Polls like a page does, until the state leaves busy.
    int Wait(std::chrono::milliseconds limit = 5s) {
        // Returns the last state seen, which is still CHANNEL_WAITING if the limit passes first,
        // so callers' equality checks fail instead of hanging.
        const auto end = Clock::now() + limit;
        while (nvr.State() == CHANNEL_WAITING && Clock::now() < end)
            std::this_thread::sleep_for(5ms);
        return nvr.State();
    }
    int Port() const { return device.PlainPort(); }
};

struct CommandCase {
    const char* name;
    // Returns whether the command was accepted to start; the outcome is read later through State.
    std::function<bool(CNvrDevice&, int port)> start;
    std::string target;
    bool secure;
    std::string reply;                     // body of the successful answer
    std::function<void(CNvrDevice&)> check; // results after success
};

// Built fresh on each call. The targets pin the wire format. With a RAID level of 5 instead of -1,
// FormatStorage sends only raid and drops storage id, partition and fs. SendRegInfo escapes '+'
// and '&' but leaves '@'. SetCameraAdminPassword escapes '#', '&' and a trailing space, and its
// success body echoes the raw password.
std::vector<CommandCase> Catalogue() {
    return {
        {"2006 format one bay",
         [](CNvrDevice& d, int p) { return d.FormatStorage("127.0.0.1", p, "admin", "pw", 1, 2, 3, -1); },
         "/config/storageformat?storageid=1&partition=2&fs=3", false, "ok", nullptr},
        {"2007 format RAID",
         [](CNvrDevice& d, int p) { return d.FormatStorage("127.0.0.1", p, "admin", "pw", 1, 2, 3, 5); },
         "/config/storageformat?raid=5", false, "", nullptr},
        {"2008 poll format",
         [](CNvrDevice& d, int p) { return d.PollFormat("127.0.0.1", p, "admin", "pw"); },
         "/config/storageformatpoll", false, "progress=40\r\nstatus=3\r\n",
         [](CNvrDevice& d) { EXPECT_EQ(d.FormatStatus(), 3); }},
        {"2010 add camera",
         [](CNvrDevice& d, int p) {
             CNvrDevice::CameraToAdd cam{2, "DCS-930L", "192.168.0.20", "00:11:22:33:44:55", 1,
                                         "admin", "pw#1", "D-Link", "DCS-930L"};
             return d.AddCamera("127.0.0.1", p, "admin", "pw", cam);
         },
         "/config/addavdev?avdevid=2&avdevname=DCS-930L&hostname=192.168.0.20"
         "&hostid=00:11:22:33:44:55&protocol=1&protocoltype=1&account=YWRtaW4=&pass=cHcjMQ=="
         "&brand=D-Link&product=DCS-930L",
         false, "", nullptr},
        {"2011 delete camera",
         [](CNvrDevice& d, int p) { return d.DeleteCamera("127.0.0.1", p, "admin", "pw", 4); },
         "/config/delavdev?avdevid=4", false, "", nullptr},
        {"2012 registration status",
         [](CNvrDevice& d, int p) { return d.SetRegStatus("127.0.0.1", p, "admin", "pw"); },
         "/config/myquenorregstatus?status=1", false, "status=1\r\n", nullptr},
        {"2014 portal",
         [](CNvrDevice& d, int p) { return d.QueryPortal("127.0.0.1", p, "admin", "pw"); },
         "/config/myquenorportal", false,
         "status=1\r\naccess=0\r\nportal_url=cloud.example/p?a=b\r\nportal_number=88\r\n"
         "portal_dfp=f00d\r\nmodel=KVR-880X\r\nlocalhyperlink=http://10.0.0.5/",
         [](CNvrDevice& d) {
             // The seven portal values joined by '&' in the order the reply lists them.
             EXPECT_EQ(d.PortalSummary(),
                       "1&0&cloud.example/p?a=b&88&f00d&KVR-880X&http://10.0.0.5/");
         }},
        {"2016 registration info (secure)",
         [](CNvrDevice& d, int p) {
             // A secure command: the test passes it port 80 and still expects the request on the
             // secure port.
             return d.SendRegInfo("127.0.0.1", p, "admin", "pw", "a+b@example.com", "x&y");
         },
         "/config/myquenorreginfo?email=a%2Bb@example.com&password=x%26y&status=1", true, "",
         nullptr},
        {"2017 camera discovery (secure)",
         [](CNvrDevice& d, int p) { return d.DiscoverCameras("127.0.0.1", p, "admin", "pw"); },
         "/config/myquenordiscovery", true, "0;10.0.0.7;aa;b;m;admin;;;1\r\n\r\n1;10.0.0.8;cc",
         [](CNvrDevice& d) {
             // The blank line between the entries is not counted, so two entries remain.
             EXPECT_EQ(d.CameraCount(), 2);
             EXPECT_EQ(d.NextCameraEntry(), "0;10.0.0.7;aa;b;m;admin;;;1");
             EXPECT_EQ(d.NextCameraEntry(), "1;10.0.0.8;cc");
             EXPECT_EQ(d.NextCameraEntry(), ""); // once empty, then from the start again
             EXPECT_EQ(d.NextCameraEntry(), "0;10.0.0.7;aa;b;m;admin;;;1");
         }},
        {"2030 camera admin password",
         [](CNvrDevice& d, int p) {
             return d.SetCameraAdminPassword("127.0.0.1", p, "admin", "old", "n#w&1 ");
         },
         "/system.cgi?AdminID=admin&AdminPassword=n%23w%261%20&ConfigReboot=No", false,
         "AdminID=admin\r\nAdminPassword=n#w&1 \r\n", nullptr},
        {"2031 camera login",
         [](CNvrDevice& d, int p) { return d.CheckCameraLogin("127.0.0.1", p, "admin", "pw"); },
         "/userlist.cgi?", false, "user=admin", nullptr},
    };
}

// For each table entry the test arms a 200 with the case's body, runs the command, and requires
// exactly one new request with the exact target on the expected peer. nvr is reused across the
// cases, so each command starts after the previous one has finished.
TEST_F(NvrDeviceTest, EveryCommandSucceedsWithItsExactTargetAndTransport) {
    for (const CommandCase& c : Catalogue()) {
        SCOPED_TRACE(c.name);
        device.Answer(c.target, {{200, c.reply}});
        // Taken before the command, because requests build up on the shared device across cases.
        const size_t plainBefore = device.Plain().size(), secureBefore = device.Secure().size();
        // Secure commands go to the secure port whatever port they are given.
        ASSERT_TRUE(c.start(nvr, c.secure ? 80 : Port()));
        ASSERT_EQ(Wait(), CHANNEL_READY) << nvr.LastError();
        const auto requests = c.secure ? device.Secure() : device.Plain();
        ASSERT_EQ(requests.size(), (c.secure ? secureBefore : plainBefore) + 1);
        EXPECT_EQ(requests.back().target, c.target);
        EXPECT_EQ(requests.back().Header("Authorization"), "") << "password given: none up front";
        // Port reports the port actually used, so a secure command shows the device's secure port,
        // not the 80 it was passed.
        EXPECT_EQ(nvr.Port(), c.secure ? device.SecurePort() : Port());
        if (c.check)
            c.check(nvr);
    }
}

TEST_F(NvrDeviceTest, EveryCommandFailsOnRefusalAndKeepsEarlierResults) {
    // Seeds FormatStatus with 3 so the loop can check that failed commands leave it unchanged.
    device.Answer("/config/storageformatpoll", {{200, "status=3"}});
    ASSERT_TRUE(nvr.PollFormat("127.0.0.1", Port(), "admin", "pw"));
    ASSERT_EQ(Wait(), CHANNEL_READY);
    for (const int status : {409, 401, 500}) {
        for (const CommandCase& c : Catalogue()) {
            SCOPED_TRACE(std::string(c.name) + " / " + std::to_string(status));
            // For 401 the reply carries a Basic challenge. The single reply repeats, so even a
            // retry with credentials would meet 401 again, and LastStatus must read 401.
            const std::string challenge =
                status == 401 ? "WWW-Authenticate: Basic realm=\"NVR\"\r\n" : "";
            device.Answer(c.target, {{status, "no", challenge}});
            ASSERT_TRUE(c.start(nvr, Port()));
            const int state = Wait();
            // One judgement for every command, reads included: only a 2xx is done. A read
            // of an error page must not pass for empty values (no portal, no cameras).
            EXPECT_EQ(state, CHANNEL_FAILED);
            EXPECT_EQ(nvr.LastStatus(), status);
            if (state == CHANNEL_FAILED) {
                EXPECT_FALSE(nvr.LastError().empty());
                // After a failure the portal summary reads "-1" and the camera list is empty,
                // whatever an earlier success stored.
                EXPECT_EQ(nvr.PortalSummary(), "-1");
                EXPECT_EQ(nvr.NextCameraEntry(), "");
            }
        }
        EXPECT_EQ(nvr.FormatStatus(), 3) << "a failed poll keeps the old status";
    }
}

// A 2xx is not enough where the reply says what happened: a change that names a result other
// than "ok" failed, and a portal reply without values is no portal.
TEST_F(NvrDeviceTest, ARepliedResultOtherThanOkIsAFailure) {
    // Each case gives the 200 body and the state that body must lead to.
    const struct {
        const char* name;
        std::function<bool(CNvrDevice&, int)> start;
        const char* target;
        const char* reply;
        int state;
    } cases[] = {
        {"add refused in the body",
         [](CNvrDevice& d, int p) { return d.AddCamera("127.0.0.1", p, "admin", "pw", {}); },
         "/config/addavdev?avdevid=0&avdevname=&hostname=&hostid=&protocol=1&protocoltype=0"
         "&account=&pass=&brand=&product=",
         "result=fail\r\n", CHANNEL_FAILED},
        {"format refused in the body",
         [](CNvrDevice& d, int p) { return d.FormatStorage("127.0.0.1", p, "admin", "pw", 0, 0, 3, -1); },
         "/config/storageformat?storageid=0&partition=0&fs=3", "result=busy\r\n", CHANNEL_FAILED},
        {"delete of an empty slot", // the slot is as asked; the caller reads the list back
         [](CNvrDevice& d, int p) { return d.DeleteCamera("127.0.0.1", p, "admin", "pw", 3); },
         "/config/delavdev?avdevid=3", "result=notfound\r\n", CHANNEL_READY},
        {"portal page without values",
         [](CNvrDevice& d, int p) { return d.QueryPortal("127.0.0.1", p, "admin", "pw"); },
         "/config/myquenorportal", "<html>maintenance</html>", CHANNEL_FAILED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device.Answer(c.target, {{200, c.reply}});
        ASSERT_TRUE(c.start(nvr, Port()));
        EXPECT_EQ(Wait(), c.state) << nvr.LastError();
    }
}

// A reply of status=0 makes SetRegStatus ask the same target once more after at least 100 ms. The
// second answer alone decides, and a 409 there fails the command.
TEST_F(NvrDeviceTest, RegistrationStatusAsksOnceMoreAfterAPause) {
    const std::string target = "/config/myquenorregstatus?status=1";
    const struct {
        std::vector<Reply> replies;
        int state;
    } cases[] = {
        {{{200, "status=0"}, {200, "status=1"}}, CHANNEL_READY},
        {{{200, "status=0"}, {200, "status=0"}}, CHANNEL_FAILED},
        {{{200, "status=0"}, {409, "status=1"}}, CHANNEL_FAILED},
    };
    for (const auto& c : cases) {
        // The queue's last reply repeats, so a second retry would have shown up as a third
        // request.
        device.Answer(target, c.replies);
        const size_t before = device.Plain().size();
        const auto start = Clock::now();
        ASSERT_TRUE(nvr.SetRegStatus("127.0.0.1", Port(), "admin", "pw"));
        EXPECT_EQ(Wait(), c.state);
        EXPECT_GE(Clock::now() - start, 100ms);
        EXPECT_EQ(device.Plain().size(), before + 2); // one retry, no more
    }
}

TEST_F(NvrDeviceTest, CameraDiscoveryKeeps256LinesAndAnEmptyReplyCountsMinusOne) {
    std::string lines;
    for (int i = 0; i < 300; ++i)
        lines += "0;10.0.1." + std::to_string(i) + ";mac\r\n";
    // The first call uses up the 300 lines; the empty body then repeats for the second call.
    device.Answer("/config/myquenordiscovery", {{200, lines}, {200, ""}});
    ASSERT_TRUE(nvr.DiscoverCameras("127.0.0.1", Port(), "admin", "pw"));
    ASSERT_EQ(Wait(), CHANNEL_READY);
    // Lines past 256 are dropped: 300 are sent, 256 are kept, and the last one kept has index 255.
    EXPECT_EQ(nvr.CameraCount(), 256);
    std::string last;
    for (int i = 0; i < 256; ++i)
        last = nvr.NextCameraEntry();
    EXPECT_EQ(last, "0;10.0.1.255;mac");
    // After the last entry one empty string marks the end before the list starts over.
    EXPECT_EQ(nvr.NextCameraEntry(), "");

    ASSERT_TRUE(nvr.DiscoverCameras("127.0.0.1", Port(), "admin", "pw"));
    ASSERT_EQ(Wait(), CHANNEL_READY);
    // An empty reply is still a success, with a count of -1 rather than 0.
    EXPECT_EQ(nvr.CameraCount(), -1);
    EXPECT_EQ(nvr.NextCameraEntry(), "");
}

TEST_F(NvrDeviceTest, RepliesAreParsedWithinTheirBounds) {
    // A 70000-byte reply keeps less than 64000 bytes; a NUL ends the text; "=" in values stays.
    device.Answer("/config/storageformatpoll", {{200, "status=7\r\n" + std::string(70000, 'x')}});
    ASSERT_TRUE(nvr.PollFormat("127.0.0.1", Port(), "admin", "pw"));
    EXPECT_EQ(Wait(), CHANNEL_READY);
    // The status at the head of the reply is still read, although the oversized tail is cut.
    EXPECT_EQ(nvr.FormatStatus(), 7);

    device.Answer("/config/myquenorportal",
                  {{200, std::string("portal_url=https://x/?a=b=c\r\nstatus=1\0status=9", 44)}});
    ASSERT_TRUE(nvr.QueryPortal("127.0.0.1", Port(), "admin", "pw"));
    EXPECT_EQ(Wait(), CHANNEL_READY);
    // Fields missing from the reply stay empty between the separators, and the URL keeps every '='
    // after the first.
    EXPECT_EQ(nvr.PortalSummary(), "1&&https://x/?a=b=c&&&&");

    // A 200 whose echoed AdminPassword differs from the one sent counts as a failure.
    device.Answer("/system.cgi?AdminID=admin&AdminPassword=new1&ConfigReboot=No",
                  {{200, "AdminPassword=other"}});
    ASSERT_TRUE(nvr.SetCameraAdminPassword("127.0.0.1", Port(), "admin", "", "new1"));
    EXPECT_EQ(Wait(), CHANNEL_FAILED); // the camera did not take our password
}

TEST_F(NvrDeviceTest, ADigestChallengeIsAnsweredWithinTheCommand) {
    // A Digest challenge comes first, then success; the command must answer the challenge itself
    // with exactly one extra request.
    device.Answer("/config/storageformatpoll",
                  {{401, "", "WWW-Authenticate: Digest realm=\"NVR\", nonce=\"n1\", qop=\"auth\"\r\n"},
                   {200, "status=2"}});
    ASSERT_TRUE(nvr.PollFormat("127.0.0.1", Port(), "admin", "pw"));
    EXPECT_EQ(Wait(), CHANNEL_READY);
    EXPECT_EQ(nvr.FormatStatus(), 2);
    EXPECT_EQ(device.Plain().size(), 2u);
    const std::string auth = device.Plain().back().Header("Authorization");
    // rfind from position 0 tests a prefix: username, realm, nonce and uri must come first and in
    // this order.
    EXPECT_EQ(auth.rfind("Digest username=\"admin\",realm=\"NVR\",nonce=\"n1\","
                         "uri=\"/config/storageformatpoll\",",
                         0),
              0u)
        << auth;
    // The first answer to a nonce uses the count 00000001.
    EXPECT_NE(auth.find(",nc=00000001,"), std::string::npos);
}

TEST_F(NvrDeviceTest, StartingACommandCancelsTheRunningOnePromptly) {
    // Status 0 stalls, so the poll stays busy until something cancels it.
    device.Answer("/config/storageformatpoll", {{0, ""}}); // never answers
    device.Answer("/config/delavdev?avdevid=1", {{200, ""}});
    ASSERT_TRUE(nvr.PollFormat("127.0.0.1", Port(), "admin", "pw"));
    // 200 ms lets the poll reach the device before a new command replaces it.
    std::this_thread::sleep_for(200ms);
    ASSERT_EQ(nvr.State(), CHANNEL_WAITING);
    const auto start = Clock::now();
    ASSERT_TRUE(nvr.DeleteCamera("127.0.0.1", Port(), "admin", "pw", 1));
    // Starting the next command must not wait out the stalled one's network timeout.
    EXPECT_LT(Clock::now() - start, 300ms);
    EXPECT_EQ(Wait(), CHANNEL_READY);
}

TEST_F(NvrDeviceTest, StopCommandLetsACommandFinishThenCancelsAfterTheGrace) {
    nvr.StopCommand(); // nothing ever ran: only the client is closed
    EXPECT_EQ(nvr.State(), CHANNEL_CLOSED);

    device.Answer("/config/myquenorportal", {{0, ""}});
    ASSERT_TRUE(nvr.QueryPortal("127.0.0.1", Port(), "admin", "pw"));
    EXPECT_EQ(nvr.PortalSummary(), ""); // busy
    const auto start = Clock::now();
    // StopCommand blocks while the stalled command gets a grace of about 3 s, then cancels it; the
    // window allows for scheduling delay.
    nvr.StopCommand();
    const auto took = Clock::now() - start;
    EXPECT_GE(took, 2900ms);
    EXPECT_LT(took, 3500ms);
    // A cancelled command ends FAILED and leaves the portal result at "-1".
    EXPECT_EQ(nvr.State(), CHANNEL_FAILED);
    EXPECT_EQ(nvr.PortalSummary(), "-1");
}

TEST_F(NvrDeviceTest, UnknownCodesFailAndCloudHostsMustBeHostNames) {
    // Code 4242 matches no command. StartCommand still accepts it, and the failure shows only in
    // State.
    ASSERT_TRUE(nvr.StartCommand(4242, "127.0.0.1", Port(), "", "", 1000, false));
    EXPECT_EQ(Wait(), CHANNEL_FAILED);
    // CloudReplyOrError gives "-1" on failure, while CloudReply stays empty.
    EXPECT_EQ(nvr.CloudReplyOrError(), "-1");
    EXPECT_EQ(nvr.CloudReply(), "");
    // A host the recorder named with a user, a port or a path is not where a password goes.
    for (const char* host : {"evil@127.0.0.1", "127.0.0.1:1/x", "a b", ""})
        EXPECT_FALSE(nvr.CloudSignIn(host, "a@b.c", "pw")) << host;
    // The rejected hosts are refused before any request is made, so none reached the plain peer.
    EXPECT_TRUE(device.Plain().empty());
}

TEST_F(NvrDeviceTest, DestroyingTheControllerEndsAStalledCommand) {
    device.Answer("/config/myquenordiscovery", {{0, ""}});
    const auto start = Clock::now();
    {
        CNvrDevice local{NvrDeviceOptions{{}, device.SecurePort()}};
        // Port 0 is passed; discovery is a secure command and goes to the secure port regardless.
        ASSERT_TRUE(local.DiscoverCameras("127.0.0.1", 0, "admin", "pw"));
        std::this_thread::sleep_for(200ms);
    }
    // The destructor must end the stalled command long before any network timeout; 200 ms of the
    // limit is the sleep above.
    EXPECT_LT(Clock::now() - start, 600ms);
}
// The camera page's sequence: a UDP verify answered at once, then an HTTP command that takes
// longer than the verify's 3 s reply timer. In the second round the device repeats its answer
// a second later, as one heard through a second path would be. Neither the timer nor the
// repeat may touch the HTTP command's state.
TEST_F(NvrDeviceTest, AnEarlierUdpExchangeNeverChangesALaterHttpCommand) {
    for (const bool repeat : {false, true}) {
        SCOPED_TRACE(repeat ? "answer repeated" : "reply timer");
        // The camera side of a UDP verify; datagrams shorter than 22 bytes get no answer.
        CUdpSocket camera(0, [repeat](CUdpSocket& s, const CUdpSocket::Sender& from,
                                      const uint8_t* d, size_t n) {
            if (n < 22)
                return;
            std::vector<uint8_t> answer(d, d + 22); // the request's header: opcode, MAC, address
            answer[16] = answer[17] = 0;             // status 0
            answer.resize(26, 0);
            answer[22] = 1; // accepted
            s.Send(from.address, from.port, answer.data(), answer.size());
            if (repeat) {
                // The copy goes out 1 s after the first answer, while the HTTP command below is
                // already running.
                std::this_thread::sleep_for(1s);
                s.Send(from.address, from.port, answer.data(), answer.size());
            }
        });
        ASSERT_TRUE(camera.Open("127.0.0.1"));
        NvrDeviceOptions options{{}, device.SecurePort()};
        // Points the controller's UDP channel at the local camera socket.
        options.channel.destination = "127.0.0.1";
        CNvrDevice local(options);

        ASSERT_TRUE(local.Channel().OpenChannel("127.0.0.1"));
        ASSERT_TRUE(local.Channel().VerifyAccount("192.168.0.30", "00:1b:aa:0c:0d:ef", "admin",
                                                  "", camera.LocalPort()));
        // Waits up to 1 s for the verify to finish.
        for (int i = 0; i < 200 && local.State() == CHANNEL_WAITING; ++i)
            std::this_thread::sleep_for(5ms);
        // The verify must have finished before the HTTP command starts, so its reply timer is
        // still pending while that command runs.
        ASSERT_EQ(local.Channel().VerifySummary(), 1);

        // The 3600 ms delay outlasts the verify's 3 s reply timer.
        device.Answer("/config/storageformatpoll", {{200, "status=3\r\n", "", 3600ms}});
        const auto start = Clock::now();
        ASSERT_TRUE(local.PollFormat("127.0.0.1", Port(), "admin", "pw"));
        std::this_thread::sleep_until(start + 1500ms); // a repeated answer has come and gone
        EXPECT_EQ(local.State(), CHANNEL_WAITING);
        std::this_thread::sleep_until(start + 3300ms); // the verify's timer is past due
        EXPECT_EQ(local.State(), CHANNEL_WAITING);
        // Waits up to another 2 s for the delayed answer.
        for (int i = 0; i < 400 && local.State() == CHANNEL_WAITING; ++i)
            std::this_thread::sleep_for(5ms);
        EXPECT_EQ(local.State(), CHANNEL_READY);
        EXPECT_EQ(local.FormatStatus(), 3); // this command's result, not an empty "done"
        // A late timer or a repeated datagram must not change READY afterwards.
        std::this_thread::sleep_for(500ms);
        EXPECT_EQ(local.State(), CHANNEL_READY);
    }
}
} // namespace

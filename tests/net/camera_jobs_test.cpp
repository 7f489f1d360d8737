// The camera page's jobs over the real device controller against scripted peers on loopback:
// adds and deletes with their numbering, the portal values, HTTP camera passwords and the
// snapshot reader against faulty cameras.
#include "DigestOracle.h"
#include "NetTestEnv.h"
#include "ScriptedRecorder.h"

#include "core/discovery/DeviceSearch.h"
#include "core/net/HttpGet.h"
#include "core/net/NvrDevice.h"
#include "core/setup/CameraChanges.h"
#include "core/setup/CameraPasswordJob.h"
#include "core/setup/PortalRead.h"
#include "core/setup/CloudInfoJob.h"
#include "core/setup/SnapshotReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {
using namespace std::chrono_literals;

// Fills only the fields these jobs read; the model comes from the mac, so mac "b" gives model
// "M-b", which AddTarget places in both avdevname and product.
CameraRecord Camera(const std::string& address, const std::string& mac, const std::string& added,
                    int selected, const std::string& password) {
    CameraRecord c;
    c.address = address;
    c.mac = mac;
    c.addedFlag = added;
    c.selected = selected;
    c.password = password;
    c.model = "M-" + mac;
    c.brand = "Q";
    c.protocolType = "1";
    return c;
}

// Rebuilds the exact add-command target for slot id; passB64 is the literal each test expects in
// the pass field, so any other encoding yields an unanswered target that the recorder answers with
// 404.
std::string AddTarget(int id, const CameraRecord& c, const std::string& passB64) {
    return "/config/addavdev?avdevid=" + std::to_string(id) + "&avdevname=" + c.model +
           "&hostname=" + c.address + "&hostid=" + c.mac +
           "&protocol=1&protocoltype=1&account=YWRtaW4=&pass=" + passB64 + "&brand=" + c.brand +
           "&product=" + c.model;
}

// Cuts every wait of the change run down to a few milliseconds so that the tests finish quickly.
CameraChangeTiming Quick() {
    CameraChangeTiming t;
    t.gap = 1ms;
    t.pollInterval = 5ms;
    t.afterDelete = 1ms;
    t.afterCommand = 1ms;
    return t;
}

struct CameraJobsTest : ::testing::Test {
    // Proxy and certificate variables are cleared before each test so that requests go straight to
    // the loopback recorder, whose port the login uses.
    void SetUp() override {
        ClearNetworkEnvironment();
        login = {"127.0.0.1", recorder.Port(), "admin", "Secret12"};
    }
    ScriptedRecorder recorder;
    CNvrDevice device;
    RecorderLogin login;
};

// Added "1" and unticked gives a delete, added "1" and ticked gives an add again, "0" and unticked
// gives nothing, and an empty flag with a tick gives an add; each plan entry holds the camera's
// index in the list.
TEST_F(CameraJobsTest, PlanDeletesUntickedAddedAndAddsTicked) {
    const std::vector<CameraRecord> cams = {
        Camera("10.0.0.1", "a", "1", 0, ""),   // the recorder had it, now unticked: delete
        Camera("10.0.0.2", "b", "1", 1, "pw"), // had it and still ticked: add again
        Camera("10.0.0.3", "c", "0", 0, ""),   // neither
        Camera("10.0.0.4", "d", "", 1, "pw"),
    };
    const auto plan = PlanCameraChanges(cams);
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan[0].kind, CameraChange::Delete);
    EXPECT_EQ(plan[0].record, 0);
    EXPECT_EQ(plan[1].kind, CameraChange::Add);
    EXPECT_EQ(plan[1].record, 1);
    EXPECT_EQ(plan[2].kind, CameraChange::Add);
    EXPECT_EQ(plan[2].record, 3);
    EXPECT_TRUE(PlanCameraChanges({}).empty());
}

TEST_F(CameraJobsTest, FailedAddTakesNoNumberAndARetryRepeatsOnlyIt) {
    const auto a = Camera("10.0.0.1", "a", "1", 0, "");
    const auto b = Camera("10.0.0.2", "b", "0", 1, "pw-b");
    const auto c = Camera("10.0.0.3", "c", "0", 1, "pw-c");
    recorder.Answer("/config/delavdev?avdevid=0", {{200, "result=ok\r\n"}});
    // The first add of b is refused (status 500), c then takes number 0.
    recorder.Answer(AddTarget(0, b, "cHctYg=="), {{500, "error"}});
    // Because b's refused add took no number, c's add is answered only at slot 0; any other slot
    // would get 404 and fail.
    recorder.Answer(AddTarget(0, c, "cHctYw=="), {{200, "result=ok\r\n"}});
    CameraChangeRun run({a, b, c});
    auto failed = run.Run(device, login, {}, Quick());
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].record, 1);
    EXPECT_EQ(run.Added(), 1);

    // Retry: only b goes out, now with number 1.
    recorder.Answer(AddTarget(1, b, "cHctYg=="), {{200, "result=ok\r\n"}});
    // The retry sends only b's add, now at slot 1 because c holds slot 0; a's delete and c's add
    // are not repeated, as the full target list shows.
    failed = run.Run(device, login, {}, Quick());
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(run.Added(), 2);
    EXPECT_EQ(recorder.Targets(),
              (std::vector<std::string>{"/config/delavdev?avdevid=0", AddTarget(0, b, "cHctYg=="),
                                        AddTarget(0, c, "cHctYw=="),
                                        AddTarget(1, b, "cHctYg==")}));
}

TEST_F(CameraJobsTest, AnAddIntoTheSlotOfAFailedDeleteEndsThatDelete) {
    // a sits in slot 0 and is to go; its delete fails (and is reported), then b's add writes
    // slot 0. A retry must not delete slot 0, which now holds b.
    const auto a = Camera("10.0.0.1", "a", "1", 0, "");
    const auto b = Camera("10.0.0.2", "b", "0", 1, "pw-b");
    const auto c = Camera("10.0.0.3", "c", "0", 1, "pw-c");
    recorder.Answer("/config/delavdev?avdevid=0", {{500, "error"}});
    recorder.Answer(AddTarget(0, b, "cHctYg=="), {{200, "result=ok\r\n"}});
    recorder.Answer(AddTarget(1, c, "cHctYw=="), {{500, "error"}});
    CameraChangeRun run({a, b, c});
    auto failed = run.Run(device, login, {}, Quick());
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0].kind, CameraChange::Delete);
    EXPECT_EQ(failed[0].record, 0);
    EXPECT_EQ(failed[1].kind, CameraChange::Add);
    EXPECT_EQ(failed[1].record, 2);

    // The retry is answered only if c's add uses slot 1 again; the list then shows that add twice
    // and slot 0's delete once, so the delete was not sent again after b took the slot.
    recorder.Answer(AddTarget(1, c, "cHctYw=="), {{200, "result=ok\r\n"}});
    EXPECT_TRUE(run.Run(device, login, {}, Quick()).empty());
    EXPECT_EQ(recorder.Targets(),
              (std::vector<std::string>{"/config/delavdev?avdevid=0", AddTarget(0, b, "cHctYg=="),
                                        AddTarget(1, c, "cHctYw=="),
                                        AddTarget(1, c, "cHctYw==")}));
}

TEST_F(CameraJobsTest, NewCamerasBesideKeptOnesNumberOnFromTheKeptCount) {
    // The recorder keeps two cameras (0 and 1) that are not in the list: the new ones take 2
    // and 3, and a refused add still takes no number.
    const auto b = Camera("10.0.0.2", "b", "0", 1, "pw-b");
    const auto c = Camera("10.0.0.3", "c", "0", 1, "pw-c");
    const auto d = Camera("10.0.0.4", "d", "0", 1, "pw-d");
    recorder.Answer(AddTarget(2, b, "cHctYg=="), {{200, "result=ok\r\n"}});
    recorder.Answer(AddTarget(3, c, "cHctYw=="), {{500, "error"}});
    recorder.Answer(AddTarget(3, d, "cHctZA=="), {{200, "result=ok\r\n"}});
    // The second argument is the number of cameras the recorder already keeps, so numbering starts
    // at 2.
    CameraChangeRun run({b, c, d}, 2);
    EXPECT_EQ(run.Run(device, login, {}, Quick()).size(), 1u);
    EXPECT_EQ(recorder.Targets(),
              (std::vector<std::string>{AddTarget(2, b, "cHctYg=="), AddTarget(3, c, "cHctYw=="),
                                        AddTarget(3, d, "cHctZA==")}));
}

TEST_F(CameraJobsTest, DroppingAFailedAddGoesOnWithoutRepeatingTheOthers) {
    const auto b = Camera("10.0.0.2", "b", "0", 1, "pw-b");
    const auto c = Camera("10.0.0.3", "c", "0", 1, "pw-c");
    // No answer is registered for b's add, so the recorder returns 404 and that add fails, while c
    // takes slot 0.
    recorder.Answer(AddTarget(0, c, "cHctYw=="), {{200, "result=ok\r\n"}});
    CameraChangeRun run({b, c});
    EXPECT_EQ(run.Run(device, login, {}, Quick()).size(), 1u);
    // PendingAdds holds record indices, here 0 for b; after DropAdd(0) a second run has nothing to
    // send, so the target count is unchanged and Added stays 1.
    EXPECT_EQ(run.PendingAdds(), std::vector<int>{0});
    run.DropAdd(0);
    EXPECT_TRUE(run.PendingAdds().empty());
    const size_t sent = recorder.Targets().size();
    EXPECT_TRUE(run.Run(device, login, {}, Quick()).empty());
    EXPECT_EQ(recorder.Targets().size(), sent); // nothing repeated, nothing added
    EXPECT_EQ(run.Added(), 1);
}

TEST_F(CameraJobsTest, PortalValuesStaySeparateWithAnAmpersand) {
    // The portal URL holds "?" and "&", and the checks below need it back whole rather than cut at
    // the ampersand.
    recorder.Answer("/config/myquenorportal",
                    {{200, "status=0\r\naccess=1\r\nportal_url=cloud.test/p?a=1&b=2\r\n"
                           "portal_number=77\r\nportal_dfp=f00d\r\nmodel=KVR-880X\r\n"
                           "localhyperlink=http://nvr.local/\r\n"}});
    CloudInfoTiming timing;
    timing.pollInterval = 5ms;
    timing.retryPause = 5ms;
    timing.securePort = 1; // nothing listens: the registration read fails
    HttpGet http;
    const CloudInfo info = RunCloudInfoJob(device, http, login, {}, timing);
    // networkFailed comes from the registration read on port 1, while portalRead shows that the
    // portal answer was still parsed.
    EXPECT_TRUE(info.networkFailed);
    ASSERT_TRUE(info.portalRead);
    EXPECT_EQ(info.status, "0");
    EXPECT_EQ(info.access, "1");
    EXPECT_EQ(info.url, "cloud.test/p?a=1&b=2");
    EXPECT_EQ(info.number, "77");
    EXPECT_EQ(info.dfp, "f00d");
    EXPECT_EQ(info.localLink, "http://nvr.local/");

    // The command-line tool reads it the same way: one reader, one answer.
    PortalTiming portalTiming;
    portalTiming.poll = 5ms;
    portalTiming.retryPause = 5ms;
    // The single queued answer repeats, so ReadPortal parses the same text the cloud job read.
    const std::optional<PortalValues> portal = ReadPortal(device, login, {}, portalTiming);
    ASSERT_TRUE(portal);
    EXPECT_EQ(portal->portalUrl, "cloud.test/p?a=1&b=2");
    EXPECT_EQ(portal->portalNumber, "77");
}

TEST_F(CameraJobsTest, PortalFailureLeavesAccessClosed) {
    // A 409 fails the request outright; the result must still report access as "0".
    recorder.Answer("/config/myquenorportal", {{409, ""}});
    CloudInfoTiming timing;
    timing.pollInterval = 5ms;
    timing.retryPause = 5ms;
    timing.securePort = 1;
    HttpGet http;
    const CloudInfo info = RunCloudInfoJob(device, http, login, {}, timing);
    EXPECT_FALSE(info.portalRead);
    EXPECT_EQ(info.access, "0");
}

TEST_F(CameraJobsTest, HttpCameraVerifyAndCreate) {
    CDeviceSearch search; // the camera was not found by discovery: its address names the port
    CameraRecord cam = Camera("127.0.0.1:" + std::to_string(recorder.Port()), "m", "0", 0, "old");
    CameraPasswordTiming timing;
    timing.pollInterval = 5ms;
    timing.whyRefused = [](const std::string&) { return std::string(); }; // loopback peers
    // The peer does not check passwords: the first verify gets the 401 and the second gets the
    // 200, which then repeats.
    recorder.Answer("/userlist.cgi?", {{401, ""}, {200, "admin"}});
    EXPECT_FALSE(RunCameraPasswordJob(CameraPasswordMode::Verify, cam, "wrong", search, device,
                                      {}, timing));
    EXPECT_TRUE(RunCameraPasswordJob(CameraPasswordMode::Verify, cam, "right", search, device,
                                     {}, timing));

    // The "#" in the new password must go out as %23; the first reply echoes another password, so
    // Create fails, and the second echoes the new one, so it succeeds, giving two requests to this
    // target.
    const std::string set = "/system.cgi?AdminID=admin&AdminPassword=new%23pw1&ConfigReboot=No";
    recorder.Answer(set, {{200, "AdminPassword=other\r\n"}, {200, "AdminPassword=new#pw1\r\n"}});
    EXPECT_FALSE(RunCameraPasswordJob(CameraPasswordMode::Create, cam, "new#pw1", search, device,
                                      {}, timing));
    EXPECT_TRUE(RunCameraPasswordJob(CameraPasswordMode::Create, cam, "new#pw1", search, device,
                                     {}, timing));
    EXPECT_EQ(recorder.Count(set), 2);

    // With the real rule a camera the recorder places on this PC gets nothing.
    const size_t asked = recorder.Requests().size();
    // With default timing the real refusal rule applies to this address, so the job fails without
    // sending anything and the request count stays the same.
    EXPECT_FALSE(RunCameraPasswordJob(CameraPasswordMode::Verify, cam, "right", search, device, {},
                                      CameraPasswordTiming{}));
    EXPECT_EQ(recorder.Requests().size(), asked);
}

TEST_F(CameraJobsTest, HttpCameraOutcomesTellSilenceFromRefusal) {
    // What the person is told depends on this: a wrong password, a camera that said nothing,
    // and a camera that failed on its own must not read alike.
    CDeviceSearch search;
    CameraPasswordTiming timing;
    timing.pollInterval = 5ms;
    timing.whyRefused = [](const std::string&) { return std::string(); }; // loopback peers
    const CameraRecord cam =
        Camera("127.0.0.1:" + std::to_string(recorder.Port()), "m", "0", 0, "old");
    const std::string set = "/system.cgi?AdminID=admin&AdminPassword=newpw1&ConfigReboot=No";
    // Queued answers are used in order: the first verify case meets the 401 and the second meets
    // the 500, which then repeats, so the order of the cases matters.
    recorder.Answer("/userlist.cgi?", {{401, ""}, {500, "oops"}});
    recorder.Answer(set, {{200, "AdminPassword=other\r\n"}});
    struct Case {
        const char* name;
        CameraPasswordMode mode;
        CameraRecord camera;
        CameraPasswordOutcome expected;
    };
    CameraRecord silent = cam;
    silent.address = "127.0.0.1:1"; // nothing listens there
    const Case cases[] = {
        {"wrong password", CameraPasswordMode::Verify, cam, CameraPasswordOutcome::Refused},
        {"camera error", CameraPasswordMode::Verify, cam, CameraPasswordOutcome::Failed},
        {"new password not taken", CameraPasswordMode::Create, cam, CameraPasswordOutcome::Refused},
        {"no answer", CameraPasswordMode::Verify, silent, CameraPasswordOutcome::NoAnswer},
    };
    for (const Case& c : cases) {
        // Create cases use "newpw1" so that their request matches the one set target that has an
        // answer.
        const std::string password = c.mode == CameraPasswordMode::Create ? "newpw1" : "pw";
        EXPECT_EQ(RunCameraPasswordCheck(c.mode, c.camera, password, search, device, {}, timing),
                  c.expected)
            << c.name;
    }
}

TEST_F(CameraJobsTest, CamerasAreAskedThePlainWayAfterADigestRecorder) {
    // The recorder wants Digest: the controller learns that on the portal read.
    const std::string portal = "status=0\r\naccess=0\r\nportal_url=\r\nportal_number=\r\n"
                               "portal_dfp=\r\nmodel=KVR-880X\r\nlocalhyperlink=\r\n";
    // The first read takes the challenge and then, on its retry, the second text; the third entry
    // serves the later read.
    recorder.Answer("/config/myquenorportal",
                    {ScriptedRecorder::DigestChallenge(), {200, portal}, {200, portal}});
    PortalTiming portalTiming;
    portalTiming.poll = 5ms;
    portalTiming.retryPause = 5ms;
    ASSERT_TRUE(ReadPortal(device, login, {}, portalTiming));
    ASSERT_EQ(device.AuthMode(), HttpGet::kAuthDigest);

    // A Basic camera must not get the recorder's Digest answer; a Digest camera gets its own.
    ScriptedRecorder basicCamera, digestCamera;
    basicCamera.Answer("/userlist.cgi?", {{200, "admin"}});
    digestCamera.Answer("/userlist.cgi?", {ScriptedRecorder::DigestChallenge(), {200, "admin"}});
    CDeviceSearch search;
    CameraPasswordTiming timing;
    timing.pollInterval = 5ms;
    timing.whyRefused = [](const std::string&) { return std::string(); }; // loopback peers
    const CameraRecord basic =
        Camera("127.0.0.1:" + std::to_string(basicCamera.Port()), "m", "0", 0, "");
    const CameraRecord digest =
        Camera("127.0.0.1:" + std::to_string(digestCamera.Port()), "m", "0", 0, "");
    EXPECT_TRUE(
        RunCameraPasswordJob(CameraPasswordMode::Verify, basic, "pw1234", search, device, {}, timing));
    ASSERT_EQ(basicCamera.Requests().size(), 1u);
    // rfind(prefix, 0) returns 0 only when the value starts with prefix, so this asserts that the
    // Basic camera's single request carried no Digest header.
    EXPECT_NE(basicCamera.Requests()[0].Header("Authorization").rfind("Digest ", 0), 0u)
        << basicCamera.Requests()[0].Header("Authorization");
    EXPECT_TRUE(RunCameraPasswordJob(CameraPasswordMode::Verify, digest, "pw1234", search, device,
                                     {}, timing));
    // The Digest camera is asked twice: the first request meets its own challenge, and the second
    // carries a Digest header built for that challenge.
    ASSERT_EQ(digestCamera.Requests().size(), 2u);
    EXPECT_EQ(digestCamera.Requests()[1].Header("Authorization").rfind("Digest ", 0), 0u);

    // The recorder's next command answers its challenge again, without being refused first.
    ASSERT_TRUE(ReadPortal(device, login, {}, portalTiming));
    // Three portal requests in all: challenge and retry for the first read, then a single request
    // for the second read.
    EXPECT_EQ(recorder.Count("/config/myquenorportal"), 3);
}

// Snapshots from a camera that misbehaves in the ways real ones do.
struct SnapshotTest : ::testing::Test {
    void SetUp() override {
        ClearNetworkEnvironment();
        // The client is connected to the scripted peer's port after the environment proxies are
        // cleared.
        http.Connect("127.0.0.1", "admin", "pw", 3000, 0, peer.Port());
    }
    std::optional<std::string> Read(size_t limit = kSnapshotLimit, std::stop_token stop = {}) {
        return ReadSnapshot(http, stop, limit);
    }
    ScriptedPeer peer;
    HttpGet http;
};

// The explicit length keeps all 9 bytes, embedded high bytes included.
const std::string kThumbnail = std::string("\xFF\xD8thumb\xFF\xD9", 9);
// 2 + 50000 + 2 gives 50,004 bytes, starting and ending with the same two-byte markers as the
// thumbnail.
const std::string kPicture = std::string("\xFF\xD8", 2) + std::string(50000, 'p') + "\xFF\xD9";

TEST_F(SnapshotTest, WholeBodyEvenWithAThumbnailOrWithoutEndMarker) {
    // Inserting the thumbnail after the first two bytes places an end marker far before the real
    // end, so a reader that stopped at the first end marker would return only part of the body.
    const std::string withThumb = kPicture.substr(0, 2) + kThumbnail + kPicture.substr(2);
    const std::string noEoi = kPicture.substr(0, kPicture.size() - 2);
    for (const std::string& body : {withThumb, noEoi}) {
        // The handler captures body by reference, which stays valid because Read returns before
        // the loop moves on.
        peer.OnRequest([&](const PeerRequest&, PeerConnection& c) { c.Respond(200, "OK", body); });
        auto picture = Read();
        ASSERT_TRUE(picture);
        EXPECT_EQ(*picture, body);
    }
    // Without a Content-Length the picture ends with the connection.
    peer.OnRequest([](const PeerRequest&, PeerConnection& c) {
        // No Content-Length is sent, so the body ends when CloseAfter closes the connection after
        // the handler returns.
        c.Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + kPicture);
        c.CloseAfter();
    });
    auto picture = Read();
    ASSERT_TRUE(picture);
    EXPECT_EQ(*picture, kPicture);
}

TEST_F(SnapshotTest, TruncatedOversizeAndRefusedAreSkipped) {
    peer.OnRequest([](const PeerRequest&, PeerConnection& c) {
        // The head promises 50,004 bytes, but only 25,002 arrive before the close, so the read
        // must fail.
        c.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kPicture.size()) +
               "\r\n\r\n" + kPicture.substr(0, kPicture.size() / 2));
        c.CloseAfter();
    });
    EXPECT_FALSE(Read());
    peer.OnRequest([](const PeerRequest&, PeerConnection& c) { c.Respond(200, "OK", kPicture); });
    // The limit is inclusive: 50,003 rejects the 50,004-byte picture, and 50,004 accepts it.
    EXPECT_FALSE(Read(kPicture.size() - 1));
    EXPECT_TRUE(Read(kPicture.size()));
    peer.OnRequest([](const PeerRequest&, PeerConnection& c) { c.Respond(401, "No", "x"); });
    EXPECT_FALSE(Read());
}

// A camera that wants Digest: the first picture already comes, with the right password; with
// a wrong one there is none and the refusal says so.
TEST_F(SnapshotTest, ADigestCameraGivesItsPictureAtOnce) {
    peer.OnRequest([](const PeerRequest& req, PeerConnection& c) {
        // The oracle checks the client's Authorization against realm "CAM" and nonce "cn", the
        // same values the challenge below sends.
        if (DigestAnswerIsRight(req.Header("Authorization"), "admin", "pw", "CAM", "cn",
                                "GET", req.target))
            c.Respond(200, "OK", kPicture);
        else
            c.Respond(401, "Unauthorized", "",
                      "WWW-Authenticate: Digest realm=\"CAM\", nonce=\"cn\", qop=\"auth\"\r\n");
    });
    // One Read call returns the picture, so the challenge and the Digest retry both happen inside
    // ReadSnapshot.
    auto picture = Read();
    ASSERT_TRUE(picture);
    EXPECT_EQ(*picture, kPicture);
    HttpGet wrong;
    wrong.Connect("127.0.0.1", "admin", "nope", 3000, 0, peer.Port());
    EXPECT_FALSE(ReadSnapshot(wrong, {}, kSnapshotLimit));
    int status = 0;
    // The refusal stays visible afterwards, because the client's last status is the 401.
    EXPECT_TRUE(wrong.QueryStatusCode(status));
    EXPECT_EQ(status, 401);
}

TEST_F(SnapshotTest, StopEndsAStalledTransferAtOnce) {
    // The head promises the whole picture, but only 1000 bytes follow before the handler stalls,
    // so the client waits for the rest.
    peer.OnRequest([](const PeerRequest&, PeerConnection& c) {
        c.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kPicture.size()) +
               "\r\n\r\n" + kPicture.substr(0, 1000));
        c.Stall();
    });
    std::stop_source stop;
    std::thread stopper([&] {
        std::this_thread::sleep_for(200ms);
        stop.request_stop();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Read(kSnapshotLimit, stop.get_token()));
    stopper.join();
    // The stop comes after 200 ms, so ending well under 2500 ms shows that the stop, not the
    // time-out, ended the read.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms); // well inside the 3 s time-out
}
} // namespace

// The time-zone page's load and save exchanges against a scripted recorder.
#include "NetTestEnv.h"
#include "ScriptedRecorder.h"

#include "core/setup/TimeZoneJob.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {
using namespace std::chrono_literals;

// Every test gets its own scripted recorder and a cleared network environment, and logs in to that
// recorder on the local address with an admin account.
struct TimeZoneJobTest : ::testing::Test {
    void SetUp() override {
        ClearNetworkEnvironment();
        // The port is read from the recorder member, which is constructed before SetUp runs, so
        // each test talks only to its own listener.
        login = {"127.0.0.1", recorder.Port(), "admin", "Secret12"};
    }
    ScriptedRecorder recorder;
    RecorderLogin login;
};

// The list reply carries 250 entries but the load keeps only 200, and the HTML entities &#40; and
// &#41; come back as parentheses, so entry 0 reads "(GMT) Zone 1". The asked language 7 appears as
// the list target's query.
TEST_F(TimeZoneJobTest, LoadsTheListInTheAskedLanguageAndTheCurrentZone) {
    std::string list = "timezonelist=";
    for (int i = 1; i <= 250; ++i)
        list += "&#40;GMT&#41; Zone " + std::to_string(i) + ";";
    recorder.Answer("/config/timezonelist?language=7", {{200, list}});
    // The zone number is taken from the timezone= line of the CRLF-separated settings reply. The
    // date and time lines are there but are not checked.
    recorder.Answer("/config/datetime", {{200, "date=2024-01-01\r\ntime=10:00:00\r\ntimezone=1\r\n"}});
    const TimeZoneLoad load = LoadTimeZones(login, 7, {});
    ASSERT_TRUE(load.ok);
    ASSERT_EQ(load.zones.size(), 200u);
    EXPECT_EQ(load.zones[0], "(GMT) Zone 1");
    EXPECT_EQ(load.zoneNumber, 1);
}

// The first list answer is a digest challenge and the second is the list itself, so the loader has
// to repeat the same target once before the settings request.
TEST_F(TimeZoneJobTest, ADigestRecorderIsAskedOnceMore) {
    recorder.Answer("/config/timezonelist?language=4",
                    {ScriptedRecorder::DigestChallenge(), {200, "timezonelist=a;b"}});
    // A settings body holding only a timezone line, with no line end, is still enough for the
    // load.
    recorder.Answer("/config/datetime", {{200, "timezone=2"}});
    const TimeZoneLoad load = LoadTimeZones(login, 4, {});
    ASSERT_TRUE(load.ok);
    EXPECT_EQ(load.zones, (std::vector<std::string>{"a", "b"}));
    const auto requests = recorder.Targets();
    // The three requests are the challenged list request, the repeat at index 1, and the settings
    // read.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1], "/config/timezonelist?language=4");
}

// Each failing request alone fails the whole load. First the list succeeds and the settings read
// gets 409, then the list target is scripted again with 409.
TEST_F(TimeZoneJobTest, LoadFailsWhenEitherRequestFails) {
    recorder.Answer("/config/timezonelist?language=0", {{200, "timezonelist=a;b"}});
    recorder.Answer("/config/datetime", {{409, ""}});
    EXPECT_FALSE(LoadTimeZones(login, 0, {}).ok);
    recorder.Answer("/config/timezonelist?language=0", {{409, ""}});
    EXPECT_FALSE(LoadTimeZones(login, 0, {}).ok);
}

// Manual recording is asked for after every answer; "saved" comes only from the settings read
// back afterwards, never from the write's own answer. What went wrong is kept for the message,
// and only silence counts as silence.
TEST_F(TimeZoneJobTest, SaveIsJudgedByTheStatusAndTheReadBack) {
    const std::string kSettings = "/config/datetime";
    // One row per save scenario. `why` is a text that the result's message must contain, and
    // `silent` is the expected silence flag.
    struct {
        const char* name;
        int zone;
        ScriptedRecorder::Reply reply;
        const char* readBack; // nullptr: not asked for
        TimeZoneSave result;
        const char* why;
        bool silent;
    } cases[] = {
        {"taken", 24, {200, "timezone=24\r\n"}, "timezone=24\r\n", TimeZoneSave::Saved, "", false},
        {"answered but kept the old zone", 24, {200, "timezone=24\r\n"}, "timezone=21\r\n",
         TimeZoneSave::Failed, "the recorder answered, then read back zone 21", false},
        {"read back a zone that is no number", 24, {200, ""}, "timezone=\x1b[2Jx\r\n",
         TimeZoneSave::Failed, "the recorder answered, then read back no zone", false},
        {"refused", 0, {400, "400 Bad Request"}, nullptr, TimeZoneSave::Refused, "400", false},
        {"conflict", 5, {409, ""}, nullptr, TimeZoneSave::Failed, "409", false},
        {"server error", 5, {500, "500 Internal Server Error"}, nullptr, TimeZoneSave::Failed,
         "answered \"HTTP/1.1 500", false},
        {"redirect", 5, {302, ""}, nullptr, TimeZoneSave::Failed, "302", false},
    };
    // Each case gets a fresh recorder, so its request log holds only that case's targets.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRecorder r;
        // The zone goes into the write's query, so zone 24 gives "/config/datetime?timezone=24".
        const std::string set = "/config/datetime?timezone=" + std::to_string(c.zone);
        r.Answer(set, {c.reply});
        // Manual recording is scripted for every case, even refused ones, because the expected log
        // always holds it after the write.
        r.Answer("/config/manrecord?record=1", {{200, "record=1"}});
        if (c.readBack)
            r.Answer(kSettings, {{200, c.readBack}});
        const TimeZoneSaveResult saved =
            SaveTimeZone({"127.0.0.1", r.Port(), "admin", "x"}, c.zone, {});
        EXPECT_EQ(saved.outcome, c.result);
        // For Saved rows `why` is "", which std::string::find matches at 0. The next check is what
        // requires the message to be empty in that case.
        EXPECT_NE(saved.why.find(c.why), std::string::npos) << saved.why;
        EXPECT_EQ(saved.why.empty(), c.result == TimeZoneSave::Saved);
        EXPECT_EQ(saved.silent, c.silent);
        // The order is the write, then manual recording, then the settings read-back only in rows
        // that script one.
        std::vector<std::string> expected = {set, "/config/manrecord?record=1"};
        if (c.readBack)
            expected.push_back(kSettings);
        EXPECT_EQ(r.Targets(), expected);
    }
}

// The recorder is destroyed before the save, so nothing listens on its port. This is the only save
// here whose failure is marked silent.
TEST_F(TimeZoneJobTest, SaveToARecorderThatIsGoneIsSilence) {
    int port = 0;
    {
        ScriptedRecorder gone;
        port = gone.Port();
    }
    const TimeZoneSaveResult saved = SaveTimeZone({"127.0.0.1", port, "admin", "x"}, 5, {});
    EXPECT_EQ(saved.outcome, TimeZoneSave::Failed);
    EXPECT_TRUE(saved.silent) << saved.why;
}

// A list or settings reply with an error status or a redirect is no list: the load fails
// instead of showing an empty one.
TEST_F(TimeZoneJobTest, LoadNeedsTwoSuccessfulReplies) {
    // Each status comes with a well-formed list body, so only the status can make the load fail.
    for (const int status : {302, 404, 500}) {
        SCOPED_TRACE(status);
        ScriptedRecorder r;
        r.Answer("/config/timezonelist?language=0", {{status, "timezonelist=a;b"}});
        r.Answer("/config/datetime", {{200, "timezone=1"}});
        EXPECT_FALSE(LoadTimeZones({"127.0.0.1", r.Port(), "admin", "x"}, 0, {}).ok);
    }
}

TEST_F(TimeZoneJobTest, AStopEndsAHungLoadAtOnce) {
    // The list target is scripted so that the load hangs on it while waiting for an answer.
    recorder.Answer("/config/timezonelist?language=0", {{0, ""}});
    std::stop_source stop;
    TimeZoneLoad load;
    std::thread job([&] { load = LoadTimeZones(login, 0, stop.get_token()); });
    // Polling until the recorder has logged the request ensures the stop arrives while the load is
    // blocked, not before it starts.
    while (recorder.Targets().empty())
        std::this_thread::sleep_for(5ms);
    const auto asked = std::chrono::steady_clock::now();
    stop.request_stop();
    job.join();
    // The stop must end the load within one second, well before any network timeout would.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s);
    EXPECT_FALSE(load.ok);
}
} // namespace

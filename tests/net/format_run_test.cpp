// The format runs over the real device controller against a scripted recorder: which commands
// go out in which order, how progress is followed, and when a run counts as failed.
#include "NetTestEnv.h"
#include "ScriptedRecorder.h"

#include "core/net/NvrDevice.h"
#include "core/setup/FormatRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {
using namespace std::chrono_literals;
using Reply = ScriptedRecorder::Reply;

const std::string kBay0 = "/config/storageformat?storageid=0&partition=0&fs=3";
const std::string kBay1 = "/config/storageformat?storageid=1&partition=0&fs=3";
const std::string kPoll = "/config/storageformatpoll";

// The designed pauses, shortened; the counts stay as designed unless a test needs fewer.
FormatTiming Quick() {
    FormatTiming t;
    t.settle = 5ms;
    t.startFailPause = 5ms;
    t.passPause = 2ms;
    t.pollInterval = 5ms;
    return t;
}

struct FormatRunTest : ::testing::Test {
    void SetUp() override {
        ClearNetworkEnvironment();
        login = {"127.0.0.1", recorder.Port(), "admin", "Secret12"};
    }
    FormatOutcome Bays(std::array<bool, 2> mounted, FormatTiming timing = Quick()) {
        return RunBayFormat(device, login, mounted, {3, 3}, progress, {}, timing);
    }

    ScriptedRecorder recorder;
    CNvrDevice device;
    RecorderLogin login;
    FormatProgress progress;
};

TEST_F(FormatRunTest, OnlyHd2MountedFormatsStorageOneUntil100) {
    recorder.Answer(kBay1, {{200, "result=ok\r\n"}});
    // A done poll with status 0 has not been answered yet; the next polls rise to 100.
    recorder.Answer(kPoll, {{200, "status=0\r\n"}, {200, "status=40\r\n"}, {200, "status=100\r\n"}});
    const FormatOutcome out = Bays({false, true});
    EXPECT_FALSE(out.failed);
    EXPECT_FALSE(out.finished[0]);
    EXPECT_TRUE(out.finished[1]);
    EXPECT_EQ(recorder.Targets(), (std::vector<std::string>{kBay1, kPoll, kPoll, kPoll}));
    EXPECT_EQ(progress.bay.load(), 1);
    EXPECT_EQ(progress.percent.load(), 100);
}

TEST_F(FormatRunTest, BothBaysInTurnWithTheirOwnFileSystems) {
    recorder.Answer("/config/storageformat?storageid=0&partition=0&fs=1", {{200, "result=ok"}});
    recorder.Answer("/config/storageformat?storageid=1&partition=0&fs=2", {{200, "result=ok"}});
    recorder.Answer(kPoll, {{200, "status=100"}});
    const FormatOutcome out =
        RunBayFormat(device, login, {true, true}, {1, 2}, progress, {}, Quick());
    EXPECT_FALSE(out.failed);
    EXPECT_EQ(out.finished, (std::array<bool, 2>{true, true}));
    EXPECT_EQ(recorder.Targets(),
              (std::vector<std::string>{"/config/storageformat?storageid=0&partition=0&fs=1", kPoll,
                                        "/config/storageformat?storageid=1&partition=0&fs=2",
                                        kPoll}));
}

TEST_F(FormatRunTest, Raid1IsOneRequestAndAFirstPollOf100EndsIt) {
    recorder.Answer("/config/storageformat?raid=1", {{200, "result=ok"}});
    recorder.Answer(kPoll, {{200, "status=100"}});
    const FormatOutcome out = RunRaidFormat(device, login, kRaidMirror, progress, {}, Quick());
    EXPECT_FALSE(out.failed);
    EXPECT_EQ(out.finished, (std::array<bool, 2>{true, true}));
    EXPECT_EQ(recorder.Targets(), (std::vector<std::string>{"/config/storageformat?raid=1", kPoll}));
    EXPECT_EQ(progress.bay.load(), -1);
}

TEST_F(FormatRunTest, ADigestRecorderGetsTheCommandOnceMoreWithTheAnswer) {
    recorder.Answer("/config/storageformat?raid=2",
                    {ScriptedRecorder::DigestChallenge(), {200, "result=ok", ""}});
    recorder.Answer(kPoll, {{200, "status=100"}});
    const FormatOutcome out = RunRaidFormat(device, login, kRaidJbod, progress, {}, Quick());
    EXPECT_FALSE(out.failed);
    EXPECT_EQ(recorder.Count("/config/storageformat?raid=2"), 2);
    EXPECT_EQ(recorder.Requests()[1].Header("Authorization").rfind("Digest ", 0), 0u);
    EXPECT_EQ(recorder.Count(kPoll), 1);
}

TEST_F(FormatRunTest, FailuresEndTheRunAsFailed) {
    struct Case {
        const char* name;
        std::vector<Reply> bay0, poll;
        std::vector<std::string> targets;
    } cases[] = {
        // The first bay's command is refused: the second is not attempted.
        {"first bay refused", {{409, ""}}, {{200, "status=100"}}, {kBay0}},
        // A server error is a refusal too, not a start: no polls of a format that never began.
        {"first bay answered 500", {{500, ""}}, {{200, "status=0"}}, {kBay0}},
        // A progress poll fails.
        {"poll refused", {{200, "result=ok"}}, {{200, "status=30"}, {409, ""}},
         {kBay0, kPoll, kPoll}},
        // A poll answered with a server error page: failed, not "no answer yet" again.
        {"poll error page", {{200, "result=ok"}},
         {{200, "status=30"}, {500, "500 Internal Server Error"}}, {kBay0, kPoll, kPoll}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRecorder r;
        r.Answer(kBay0, c.bay0);
        r.Answer(kBay1, {{200, "result=ok"}});
        r.Answer(kPoll, c.poll);
        CNvrDevice d;
        FormatProgress p;
        const FormatOutcome out = RunBayFormat(d, {"127.0.0.1", r.Port(), "admin", "x"},
                                               {true, true}, {3, 3}, p, {}, Quick());
        EXPECT_TRUE(out.failed);
        EXPECT_EQ(out.finished, (std::array<bool, 2>{false, false}));
        EXPECT_EQ(r.Targets(), c.targets);
    }
}

TEST_F(FormatRunTest, ABayThatNeverReaches100IsAFailureAndTheOtherIsStillTried) {
    recorder.Answer(kBay0, {{200, "result=ok"}});
    recorder.Answer(kBay1, {{200, "result=ok"}});
    recorder.Answer(kPoll, {{200, "status=50"}, {200, "status=50"}, {200, "status=50"},
                            {200, "status=100"}});
    FormatTiming t = Quick();
    t.progressPasses = 3;
    const FormatOutcome out = Bays({true, true}, t);
    EXPECT_TRUE(out.failed);
    EXPECT_FALSE(out.finished[0]);
    EXPECT_TRUE(out.finished[1]);
    EXPECT_EQ(recorder.Count(kBay1), 1);
}

TEST_F(FormatRunTest, AStopEndsAHungRunPromptlyAsFailed) {
    recorder.Answer(kBay0, {{200, "result=ok"}});
    recorder.Answer(kPoll, {{200, "status=10"}, {0, ""}}); // the second poll never answers
    std::stop_source stop;
    FormatOutcome out;
    std::thread run([&] {
        out = RunBayFormat(device, login, {true, false}, {3, 3}, progress, stop.get_token(),
                           Quick());
    });
    while (recorder.Count(kPoll) < 2)
        std::this_thread::sleep_for(5ms);
    const auto asked = std::chrono::steady_clock::now();
    stop.request_stop();
    run.join();
    // The controller grants a running command its 3 s before it cancels it.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 4s);
    EXPECT_TRUE(out.failed);
    EXPECT_EQ(progress.percent.load(), 10);
}
} // namespace

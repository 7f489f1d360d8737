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
const std::string kInfo0 = "/config/storageinfo?storageid=0";
const std::string kInfo1 = "/config/storageinfo?storageid=1";
const std::string kMatch = "/config/datamatch";
// What follows a poll of 100: the drives are read back.
const std::vector<std::string> kReadBack = {kInfo0, kInfo1, kMatch};

std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The designed pauses, shortened; the counts stay as designed unless a test needs fewer.
FormatTiming Quick() {
    FormatTiming t;
    t.settle = 5ms;
    t.startFailPause = 5ms;
    t.passPause = 2ms;
    t.pollInterval = 5ms;
    t.readBackPause = 5ms;
    return t;
}

void DrivesReady(ScriptedRecorder& r) {
    r.Answer(kInfo0, {{200, "plug=1\r\nready=1\r\n"}});
    r.Answer(kInfo1, {{200, "plug=1\r\nready=1\r\n"}});
    r.Answer(kMatch, {{200, "match=1\r\n"}});
}

struct FormatRunTest : ::testing::Test {
    void SetUp() override {
        ClearNetworkEnvironment();
        login = {"127.0.0.1", recorder.Port(), "admin", "Secret12"};
        DrivesReady(recorder);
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
    recorder.Answer(kPoll,
                    {{200, "status=0\r\n"}, {200, "status=40\r\n"}, {200, "status=100\r\n"}});
    const FormatOutcome out = Bays({false, true});
    EXPECT_FALSE(out.failed);
    EXPECT_FALSE(out.finished[0]);
    EXPECT_TRUE(out.finished[1]);
    EXPECT_EQ(recorder.Targets(), Then({kBay1, kPoll, kPoll, kPoll}, kReadBack));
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
              Then(Then({"/config/storageformat?storageid=0&partition=0&fs=1", kPoll}, kReadBack),
                   Then({"/config/storageformat?storageid=1&partition=0&fs=2", kPoll}, kReadBack)));
}

TEST_F(FormatRunTest, Raid1IsOneRequestAndAFirstPollOf100EndsIt) {
    recorder.Answer("/config/storageformat?raid=1", {{200, "result=ok"}});
    recorder.Answer(kPoll, {{200, "status=100"}});
    const FormatOutcome out = RunRaidFormat(device, login, kRaidMirror, progress, {}, Quick());
    EXPECT_FALSE(out.failed);
    EXPECT_EQ(out.finished, (std::array<bool, 2>{true, true}));
    EXPECT_EQ(recorder.Targets(), Then({"/config/storageformat?raid=1", kPoll}, kReadBack));
    EXPECT_EQ(progress.bay.load(), -1);
}

TEST_F(FormatRunTest, ADigestRecorderGetsTheCommandOnceMoreWithTheAnswer) {
    recorder.Answer("/config/storageformat?raid=2",
                    {ScriptedRecorder::DigestChallenge(), {200, "result=ok", ""}});
    recorder.Answer(kPoll, {{200, "status=100"}});
    const FormatOutcome out = RunRaidFormat(device, login, kRaidJbod, progress, {}, Quick());
    EXPECT_FALSE(out.failed);
    // Re-sent only because the recorder refused it unanswered: it did not act on the first.
    EXPECT_EQ(recorder.Count("/config/storageformat?raid=2"), 2);
    EXPECT_EQ(recorder.Requests()[1].Header("Authorization").rfind("Digest ", 0), 0u);
    EXPECT_EQ(recorder.Count(kPoll), 1);
    EXPECT_EQ(recorder.Requests()[2].Header("Authorization").rfind("Digest ", 0), 0u);
}

// 100 alone is not "formatted": the bays must read back ready, and a drive that does not is a
// failure (the run does not wait for ever for it either).
TEST_F(FormatRunTest, ABayThatDoesNotReadBackReadyIsNotFormatted) {
    for (const char* info : std::initializer_list<const char*>{"plug=1\r\nready=0\r\n", nullptr}) {
        SCOPED_TRACE(info ? "not ready" : "not readable");
        ScriptedRecorder r;
        DrivesReady(r);
        r.Answer(kInfo1, {info ? ScriptedRecorder::Reply{200, info}
                               : ScriptedRecorder::Reply{500, "500 Internal Server Error"}});
        r.Answer(kBay1, {{200, "result=ok"}});
        r.Answer(kPoll, {{200, "status=100"}});
        CNvrDevice d;
        FormatProgress p;
        FormatTiming t = Quick();
        t.readBacks = 3;
        const FormatOutcome out =
            RunBayFormat(d, {"127.0.0.1", r.Port(), "admin", "x"}, {false, true}, {3, 3}, p, {}, t);
        EXPECT_TRUE(out.failed);
        EXPECT_FALSE(out.finished[1]);
        EXPECT_EQ(r.Count(kInfo1), 3);
    }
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
        {"poll refused",
         {{200, "result=ok"}},
         {{200, "status=30"}, {409, ""}},
         {kBay0, kPoll, kPoll}},
        // Polls answered with a server error page, again and again: failed, not "no answer
        // yet" for ever. One passing error is forgiven (see below).
        {"poll error page",
         {{200, "result=ok"}},
         {{200, "status=30"}, {500, "500 Internal Server Error"}},
         {kBay0, kPoll, kPoll, kPoll, kPoll}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRecorder r;
        DrivesReady(r);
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

// A format that stops moving fails after the stall limit, however few polls that took, and the
// other bay is still tried; one that moves, or meets one passing error, goes on.
TEST_F(FormatRunTest, OnlyAStandingProgressEndsTheWait) {
    recorder.Answer(kBay0, {{200, "result=ok"}});
    recorder.Answer(kPoll, {{200, "status=50"}}); // for ever
    FormatTiming t = Quick();
    t.passPause = 10ms;
    t.stallLimit = 150ms;
    const auto started = std::chrono::steady_clock::now();
    const FormatOutcome out = Bays({true, false}, t);
    EXPECT_TRUE(out.failed);
    EXPECT_FALSE(out.finished[0]);
    EXPECT_GE(recorder.Count(kPoll), 3);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_EQ(recorder.Count(kInfo0), 0); // never reached 100: nothing to read back

    ScriptedRecorder r;
    DrivesReady(r);
    r.Answer(kBay0, {{200, "result=ok"}});
    std::vector<Reply> moving;
    for (int i = 1; i <= 60; ++i)
        moving.push_back({200, "status=" + std::to_string(i)});
    moving.push_back({500, "500 Internal Server Error"});
    moving.push_back({200, "status=100"});
    r.Answer(kPoll, moving);
    CNvrDevice d;
    FormatProgress p;
    const FormatOutcome slow =
        RunBayFormat(d, {"127.0.0.1", r.Port(), "admin", "x"}, {true, false}, {3, 3}, p, {}, t);
    EXPECT_FALSE(slow.failed);
    EXPECT_TRUE(slow.finished[0]);
    EXPECT_EQ(r.Count(kPoll), 62);
}

TEST_F(FormatRunTest, AStopEndsAHungRunPromptlyAsFailed) {
    recorder.Answer(kBay0, {{200, "result=ok"}});
    recorder.Answer(kPoll, {{200, "status=10"}, {0, ""}}); // the second poll never answers
    std::stop_source stop;
    FormatOutcome out;
    std::thread run([&] {
        out =
            RunBayFormat(device, login, {true, false}, {3, 3}, progress, stop.get_token(), Quick());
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

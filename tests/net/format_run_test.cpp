// The format runs over the real device controller against a scripted recorder: which commands
// go out in which order, how progress is followed, and when a run counts as failed.
#include "NetTestEnv.h"
#include "ScriptedRecorder.h"

#include "core/net/NvrDevice.h"
#include "core/setup/FormatRun.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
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
// What a run asks first (is the recorder formatting already?), and its "never formatted" answer.
const ScriptedRecorder::Reply kIdle{200, "status=0\r\n"};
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
    t.failedPollPause = 5ms;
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
    recorder.Answer(kPoll, {kIdle, {200, "status=0\r\n"}, {200, "status=40\r\n"},
                            {200, "status=100\r\n"}});
    const FormatOutcome out = Bays({false, true});
    EXPECT_FALSE(out.failed);
    EXPECT_FALSE(out.finished[0]);
    EXPECT_TRUE(out.finished[1]);
    EXPECT_EQ(recorder.Targets(), Then({kPoll, kBay1, kPoll, kPoll, kPoll}, kReadBack));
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
              Then(Then({kPoll, "/config/storageformat?storageid=0&partition=0&fs=1", kPoll},
                        kReadBack),
                   Then({"/config/storageformat?storageid=1&partition=0&fs=2", kPoll}, kReadBack)));
}

TEST_F(FormatRunTest, Raid1IsOneRequestAndAFirstPollOf100EndsIt) {
    recorder.Answer("/config/storageformat?raid=1", {{200, "result=ok"}});
    recorder.Answer(kPoll, {{200, "status=100"}});
    const FormatOutcome out = RunRaidFormat(device, login, kRaidMirror, progress, {}, Quick());
    EXPECT_FALSE(out.failed);
    EXPECT_EQ(out.finished, (std::array<bool, 2>{true, true}));
    EXPECT_EQ(recorder.Targets(),
              Then({kPoll, "/config/storageformat?raid=1", kPoll}, kReadBack));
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
    EXPECT_EQ(recorder.Requests()[2].Header("Authorization").rfind("Digest ", 0), 0u);
    EXPECT_EQ(recorder.Count(kPoll), 2);
    EXPECT_EQ(recorder.Requests()[3].Header("Authorization").rfind("Digest ", 0), 0u);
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
        {"first bay refused", {{409, ""}}, {{200, "status=100"}}, {kPoll, kBay0}},
        // A server error is a refusal too, not a start: no polls of a format that never began.
        {"first bay answered 500", {{500, ""}}, {kIdle}, {kPoll, kBay0}},
        // The recorder refuses a progress poll: asking again will not change that. The drives
        // are read once more (they are not busy here) and the run ends.
        {"poll refused",
         {{200, "result=ok"}},
         {kIdle, {200, "status=30"}, {409, ""}},
         Then({kPoll, kBay0, kPoll, kPoll}, kReadBack)},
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
    recorder.Answer(kPoll, {kIdle, {200, "status=50"}}); // then 50 for ever
    FormatTiming t = Quick();
    t.passPause = 10ms;
    t.stallLimit = 150ms;
    const auto started = std::chrono::steady_clock::now();
    const FormatOutcome out = Bays({true, false}, t);
    EXPECT_TRUE(out.failed);
    EXPECT_FALSE(out.finished[0]);
    EXPECT_GE(recorder.Count(kPoll), 3);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    // Never reached 100: the drives are read once, only to learn whether the recorder is busy.
    EXPECT_EQ(recorder.Count(kInfo0), 1);

    ScriptedRecorder r;
    DrivesReady(r);
    r.Answer(kBay0, {{200, "result=ok"}});
    std::vector<Reply> moving = {kIdle};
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
    EXPECT_EQ(r.Count(kPoll), 63);
}

TEST_F(FormatRunTest, AStopEndsAHungRunPromptlyAsFailed) {
    recorder.Answer(kBay0, {{200, "result=ok"}});
    recorder.Answer(kPoll, {kIdle, {200, "status=10"}, {0, ""}}); // the third never answers
    std::stop_source stop;
    FormatOutcome out;
    std::thread run([&] {
        out =
            RunBayFormat(device, login, {true, false}, {3, 3}, progress, stop.get_token(), Quick());
    });
    while (recorder.Count(kPoll) < 3)
        std::this_thread::sleep_for(5ms);
    const auto asked = std::chrono::steady_clock::now();
    stop.request_stop();
    run.join();
    // The controller grants a running command its 3 s before it cancels it.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 4s);
    EXPECT_TRUE(out.failed);
    EXPECT_EQ(progress.percent.load(), 10);
}
// A poll that fails in passing (an error page, a dropped or a cut reply) is asked again; the
// format it follows is neither failed nor started anew.
TEST_F(FormatRunTest, PassingPollFailuresAreAskedAgain) {
    const Reply error{500, "500 Internal Server Error"};
    const Reply dropped{ScriptedRecorder::kDropped};
    const Reply cut{ScriptedRecorder::kCut};
    struct Case {
        const char* name;
        std::vector<Reply> failures;
    } cases[] = {
        {"error page", {error}},
        {"dropped reply", {dropped}},
        {"cut reply", {cut}},
        {"two different ones in a row", {cut, error}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRecorder r;
        DrivesReady(r);
        r.Answer(kBay1, {{200, "result=ok"}});
        std::vector<Reply> polls = {kIdle, {200, "status=20"}};
        polls.insert(polls.end(), c.failures.begin(), c.failures.end());
        polls.push_back({200, "status=100"});
        r.Answer(kPoll, polls);
        CNvrDevice d;
        FormatProgress p;
        const FormatOutcome out = RunBayFormat(d, {"127.0.0.1", r.Port(), "admin", "x"},
                                               {false, true}, {3, 3}, p, {}, Quick());
        EXPECT_FALSE(out.failed);
        EXPECT_TRUE(out.finished[1]);
        EXPECT_EQ(r.Count(kBay1), 1);
        EXPECT_EQ(r.Count(kPoll), static_cast<int>(polls.size()));
    }
}

// Polls that keep failing end the following; the drives, read once more, decide what it was.
// (Bay 2's own polls fail too here: only whether it was started at all matters.)
TEST_F(FormatRunTest, PollsThatKeepFailingLeaveTheVerdictToTheDrives) {
    struct Case {
        const char* name;
        Reply bay0Info;
        bool formatted, stillFormatting, secondBayStarted;
    } cases[] = {
        // Only the polls were lost: the format was seen moving and the drive reads ready.
        {"drive ready", {200, "plug=1\r\nready=1\r\n"}, true, false, true},
        // The recorder is still at it: not formatted yet, and no second format is started on a
        // recorder that formats.
        {"drive busy", {200, "plug=1\r\nready=0\r\n"}, false, true, false},
        {"drive unreadable", {500, ""}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRecorder r;
        DrivesReady(r);
        r.Answer(kInfo0, {c.bay0Info});
        r.Answer(kBay0, {{200, "result=ok"}});
        r.Answer(kBay1, {{200, "result=ok"}});
        r.Answer(kPoll, {kIdle, {200, "status=30"}, {500, "500 Internal Server Error"}});
        CNvrDevice d;
        FormatProgress p;
        const FormatOutcome out = RunBayFormat(d, {"127.0.0.1", r.Port(), "admin", "x"},
                                               {true, true}, {3, 3}, p, {}, Quick());
        EXPECT_TRUE(out.failed);
        EXPECT_EQ(out.finished[0], c.formatted);
        EXPECT_EQ(out.stillFormatting, c.stillFormatting);
        EXPECT_EQ(r.Count(kBay0), 1);
        EXPECT_EQ(r.Count(kBay1), c.secondBayStarted ? 1 : 0);
    }
}

// A recorder found formatting gets no second format command: the running one is followed to
// its end and read back. A recorder whose progress cannot be read gets none either.
TEST_F(FormatRunTest, NoFormatIsStartedWhileOneRunsOrWhenThatIsUnknown) {
    recorder.Answer(kPoll, {{200, "status=40"}, {200, "status=70"}, {200, "status=100"}});
    const FormatOutcome out = RunRaidFormat(device, login, kRaidMirror, progress, {}, Quick());
    EXPECT_TRUE(out.followedRunning);
    EXPECT_FALSE(out.failed);
    EXPECT_EQ(out.finished, (std::array<bool, 2>{true, true}));
    EXPECT_EQ(recorder.Targets(), Then({kPoll, kPoll, kPoll}, kReadBack));

    for (const Reply& unknown : {Reply{500, "500 Internal Server Error"}, Reply{409, ""}}) {
        SCOPED_TRACE(unknown.status);
        ScriptedRecorder r;
        DrivesReady(r);
        r.Answer(kPoll, {unknown});
        r.Answer(kBay0, {{200, "result=ok"}});
        CNvrDevice d;
        FormatProgress p;
        const FormatOutcome blind = RunBayFormat(d, {"127.0.0.1", r.Port(), "admin", "x"},
                                                 {true, false}, {3, 3}, p, {}, Quick());
        EXPECT_TRUE(blind.failed);
        EXPECT_FALSE(blind.followedRunning);
        EXPECT_EQ(r.Count(kBay0), 0);
    }
}
// Ctrl+C during skarvel-cli format: it says that the recorder goes on formatting (which cannot
// be called back) and ends without a second command.
TEST_F(FormatRunTest, CliInterruptedSaysTheRecorderGoesOnFormatting) {
    recorder.Answer("/config/storageformat?raid=1", {{200, "result=ok"}});
    recorder.Answer(kPoll, {kIdle, {200, "status=10"}, {200, "status=20"}}); // then 20 for ever
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const std::string port = std::to_string(recorder.Port());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(SKARVEL_CLI_PATH, SKARVEL_CLI_PATH, "format", "127.0.0.1", "00:1b:fe:88:00:10",
                "admin", "Secret12", "--port", port.c_str(), "--raid", "1", "--yes",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (recorder.Count(kPoll) < 3 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(20ms);
    ::kill(child, SIGINT);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << said;
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_NE(said.find("goes on formatting HDD1 and HDD2 as RAID 1 by itself (at 20 %)"),
              std::string::npos)
        << said;
    EXPECT_EQ(recorder.Count("/config/storageformat?raid=1"), 1);
}
} // namespace

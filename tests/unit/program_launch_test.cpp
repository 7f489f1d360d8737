// Starting other programs with every wait bounded: the browser opener's verdict read within the
// watch, a program that stays neither waited for nor killed, and no zombie left behind.
#include "core/platform/ProgramLaunch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(ProgramLaunch, OutcomeOfAWatchedStart) {
    struct Case {
        const char* script;
        LaunchOutcome outcome;
    } cases[] = {
        {"exit 0", LaunchOutcome::Finished},
        {"exit 3", LaunchOutcome::Failed},
        {"kill -9 $$", LaunchOutcome::Failed},
        {"exec /nonexistent/opener", LaunchOutcome::NotFound}, // a shell's 127
        {"sleep 5", LaunchOutcome::Running},
    };
    for (const auto& c : cases) {
        const auto start = Clock::now();
        EXPECT_EQ(LaunchWatched({"sh", "-c", c.script}, 400ms), c.outcome) << c.script;
        EXPECT_LT(Clock::now() - start, 2s) << c.script;
    }
    EXPECT_EQ(LaunchWatched({"no-such-program-here"}, 400ms), LaunchOutcome::NotFound);
    EXPECT_EQ(LaunchWatched({}, 400ms), LaunchOutcome::NotFound);
    // Nothing of ours is left to reap: the intermediate process is gone, the program adopted.
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(ProgramLaunch, AProgramThatStaysRunsOnAfterTheWatch) {
    const std::string mark = std::filesystem::temp_directory_path() /
                             ("skarvel-launch-" + std::to_string(getpid()));
    std::filesystem::remove(mark);
    ASSERT_EQ(LaunchWatched({"sh", "-c", "sleep 0.6; echo done >\"$0\"", mark}, 200ms),
              LaunchOutcome::Running);
    const auto end = Clock::now() + 5s;
    while (!std::filesystem::exists(mark) && Clock::now() < end)
        std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(std::filesystem::exists(mark)) << "the program was stopped with the watch";
    std::filesystem::remove(mark);
}

TEST(ProgramLaunch, RunAndWaitGivesTheStatusAndEndsAProgramPastItsBound) {
    EXPECT_EQ(RunAndWait({"sh", "-c", "exit 4"}, 2s), 4);
    EXPECT_EQ(RunAndWait({"true"}, 2s), 0);
    EXPECT_EQ(RunAndWait({"no-such-program-here"}, 2s), -1);
    const auto start = Clock::now();
    EXPECT_EQ(RunAndWait({"sleep", "30"}, 300ms), -1);
    EXPECT_LT(Clock::now() - start, 2s);
    EXPECT_EQ(FindProgram("sh").empty(), false);
    EXPECT_EQ(FindProgram("no-such-program-here"), "");
}
} // namespace

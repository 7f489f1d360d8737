#include "core/platform/Deadline.h"
#include "core/platform/JobWorker.h"
#include "core/platform/SleepUnlessStopped.h"
#include "core/platform/Worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {
// A job that would sleep for an hour unless stopped; a stop that does not reach it hangs the test
// until ctest's time-out, which is the failure.
constexpr auto kForever = std::chrono::milliseconds(std::chrono::hours(1));
} // namespace

TEST(SleepUnlessStopped, SleepsOutOrReportsTheStop) {
    EXPECT_TRUE(SleepUnlessStopped(std::stop_token{}, 1ms));
    std::stop_source source;
    source.request_stop();
    EXPECT_FALSE(SleepUnlessStopped(source.get_token(), kForever));
}

TEST(JobWorker, HandsOverTheResultAfterTheJobEnds) {
    JobWorker<std::string> worker;
    std::atomic<bool> release{false};
    worker.Start([&](std::stop_token) {
        while (!release.load())
            std::this_thread::sleep_for(1ms);
        return std::string("done");
    });
    EXPECT_TRUE(worker.Running());
    release = true;
    EXPECT_EQ(worker.Finish(), "done");
    EXPECT_FALSE(worker.Running());
    EXPECT_FALSE(worker.Started());
}

TEST(JobWorker, FinishStopsAJobThatIsStillWaiting) {
    JobWorker<bool> worker;
    worker.Start([](std::stop_token stop) { return SleepUnlessStopped(stop, kForever); });
    EXPECT_FALSE(worker.Finish()); // the job saw the stop and said so
}

TEST(Worker, DoneRunsAfterTheJobOnItsThreadAndResultsAreVisible) {
    JobWorker<int> worker;
    std::atomic<bool> done{false};
    worker.Start([](std::stop_token) { return 42; }, [&] { done.store(true); });
    while (!done.load())
        std::this_thread::sleep_for(1ms);
    EXPECT_FALSE(worker.Running());
    EXPECT_EQ(worker.Finish(), 42);
}

TEST(Worker, DestructionAndRestartStopAndJoinThePreviousJob) {
    std::mutex mutex;
    std::vector<std::string> events;
    auto record = [&](const std::string& e) {
        std::lock_guard lock(mutex);
        events.push_back(e);
    };
    auto sleeper = [&](const std::string& name) {
        return [&record, name](std::stop_token stop) {
            record(name + (SleepUnlessStopped(stop, kForever) ? " slept" : " stopped"));
        };
    };
    {
        Worker worker;
        worker.Start(sleeper("first"));
        worker.Start(sleeper("second")); // the first must have ended before the second began
        record("restarted");
    } // destruction stops the second and waits for it
    record("destroyed");
    EXPECT_EQ(events, (std::vector<std::string>{"first stopped", "restarted", "second stopped",
                                                "destroyed"}));
}

// A deadline stops a job that would otherwise wait for ever; an outer stop reaches the job at
// once without counting as the time running out; a deadline let go early never fires.
TEST(Deadline, StopsByTimeOrByTheOuterStop) {
    const auto start = std::chrono::steady_clock::now();
    {
        Deadline deadline(100ms);
        EXPECT_FALSE(SleepUnlessStopped(deadline.Token(), kForever));
        EXPECT_TRUE(deadline.Passed());
    }
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 100ms);
    EXPECT_LT(took, 5s);

    std::stop_source outer;
    Deadline step(std::chrono::hours(1), outer.get_token());
    Deadline exchange(std::chrono::hours(1), step.Token());
    std::jthread stopper([&] {
        std::this_thread::sleep_for(50ms);
        outer.request_stop();
    });
    EXPECT_FALSE(SleepUnlessStopped(exchange.Token(), kForever));
    EXPECT_TRUE(exchange.Token().stop_requested());
    EXPECT_FALSE(exchange.Passed());
    EXPECT_FALSE(step.Passed());

    std::stop_token left;
    {
        Deadline early(50ms);
        left = early.Token();
    }
    std::this_thread::sleep_for(150ms);
    EXPECT_FALSE(left.stop_requested());
}

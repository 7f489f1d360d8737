// One job at a time on a thread of its own. Stopping means asking (the job's std::stop_token),
// then joining; destroying the worker does both, so no job outlives what its owner gave it.
// The job sees only the token: it must return promptly once a stop is requested (poll the token,
// or wait with SleepUnlessStopped / a condition_variable_any that takes the token).
#pragma once

#include <atomic>
#include <functional>
#include <stop_token>
#include <thread>

class Worker {
public:
    using Job = std::function<void(std::stop_token)>;
    using Done = std::function<void()>;

    Worker() = default;
    ~Worker() { Stop(); }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Stops and joins a previous job, then runs `job` on a new thread. `onDone`, if given, runs
    // on that thread right after the job returns (stopped or not): it may post a message or set
    // a flag, nothing more. Running() is true from here until the job has returned.
    void Start(Job job, Done onDone = {});
    // Asks the job to stop; returns at once.
    void RequestStop();
    // Asks, then joins. A no-op when nothing was started.
    void Stop();
    // Waits for the job to end by itself.
    void Join();

    // True while the job has not returned yet (acquire: what the job stored before it returned
    // is visible once this reads false).
    bool Running() const { return running_.load(std::memory_order_acquire); }
    // True from Start until Stop or Join has collected the thread.
    bool Started() const { return thread_.joinable(); }

private:
    std::jthread thread_;
    std::atomic<bool> running_{false};
};

// A cancellable one-shot timer: the callback runs once on the timer's own thread after the delay,
// unless Cancel() comes first. Cancel() returns only when the callback can no longer start and,
// unless called from the callback itself, has finished.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class OneShotTimer {
public:
    OneShotTimer() = default;
    ~OneShotTimer();
    OneShotTimer(const OneShotTimer&) = delete;
    OneShotTimer& operator=(const OneShotTimer&) = delete;

    // Cancels a pending run, then schedules `fn` after `delay`.
    void Start(std::chrono::milliseconds delay, std::function<void()> fn);
    void Cancel();
    // True between Start and the moment the callback begins (or Cancel).
    bool Pending() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::thread thread_;
    std::thread retired_; // a timer thread that restarted its own timer; joined later
    bool cancelled_ = false;
    bool pending_ = false;
};

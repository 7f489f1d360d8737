/*
 * Each Start runs a thread that waits on cv_ for the delay, or until cancelled_ is set. pending_
 * is cleared under the mutex before fn runs. Cancel moves the threads out while holding the lock,
 * but joins them after unlocking, because the timer thread needs that mutex to leave its wait. A
 * thread never joins itself. When the callback restarts its own timer, its thread is parked in
 * retired_.
 */
#include "core/platform/OneShotTimer.h"

OneShotTimer::~OneShotTimer() { Cancel(); }

void OneShotTimer::Start(std::chrono::milliseconds delay, std::function<void()> fn) {
    Cancel();
    std::lock_guard lock(mutex_);
    if (thread_.joinable()) {
        // Only the callback restarting its own timer gets here: keep its thread to join later.
        if (retired_.joinable())
            retired_.join();
        retired_ = std::move(thread_);
    }
    cancelled_ = false;
    pending_ = true;
    thread_ = std::thread([this, delay, fn = std::move(fn)] {
        {
            std::unique_lock lk(mutex_);
            // The predicate form returns true when the wake came from Cancel, so the callback is
            // skipped.
            if (cv_.wait_for(lk, delay, [this] { return cancelled_; }))
                return;
            pending_ = false;
        }
        fn();
    });
}

void OneShotTimer::Cancel() {
    std::thread finished, retired;
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        pending_ = false;
        const auto self = std::this_thread::get_id();
        if (thread_.joinable() && thread_.get_id() != self)
            finished = std::move(thread_);
        if (retired_.joinable() && retired_.get_id() != self)
            retired = std::move(retired_);
    }
    // The notify happens after the lock is released, so the woken thread can take the mutex at
    // once.
    cv_.notify_all();
    if (finished.joinable())
        finished.join();
    if (retired.joinable())
        retired.join();
}

bool OneShotTimer::Pending() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

// An overall bound on a piece of work, given as a stop token: the token is stopped when the
// time is up or when `outer` is stopped, whichever comes first. Every job in the core already
// ends promptly on a stop (it closes its connection), so a peer that sends one byte now and
// then cannot hold a job past its deadline, though each byte resets the receive time-out.
//
// This is the one way the command line and `setup` bound their device work; deadlines nest
// (a step's deadline is the outer token of the deadline of one exchange inside it).
// Destruction cancels the timer and joins its thread.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>

#include "core/platform/OneShotTimer.h"

class Deadline {
public:
    explicit Deadline(std::chrono::milliseconds bound, std::stop_token outer = {});
    ~Deadline();
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    std::stop_token Token() const { return source_.get_token(); }
    // The time ran out (not only the outer stop).
    bool Passed() const { return passed_.load(std::memory_order_acquire); }
    std::chrono::milliseconds Bound() const { return bound_; }
    // The bound as people read it in messages: "12 s" (or "250 ms" when not whole seconds).
    std::string BoundText() const;

private:
    std::chrono::milliseconds bound_;
    std::stop_source source_;
    std::atomic<bool> passed_{false};
    std::optional<std::stop_callback<std::function<void()>>> forward_;
    OneShotTimer timer_;
};

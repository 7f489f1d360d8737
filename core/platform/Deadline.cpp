/*
 * Builds the deadline on a private stop source, which is stopped by a callback on the outer token
 * or by the timer; the destructor cancels the timer and drops that callback first.
 */
#include "core/platform/Deadline.h"

Deadline::Deadline(std::chrono::milliseconds bound, std::stop_token outer) : bound_(bound) {
    if (outer.stop_possible())
        forward_.emplace(outer, std::function<void()>([this] { source_.request_stop(); }));
    timer_.Start(bound, [this] {
        passed_.store(true, std::memory_order_release);
        source_.request_stop();
    });
}

Deadline::~Deadline() {
    timer_.Cancel();
    forward_.reset();
}

std::string Deadline::BoundText() const {
    const auto ms = bound_.count();
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

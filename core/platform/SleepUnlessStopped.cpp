#include "core/platform/SleepUnlessStopped.h"

#include <condition_variable>
#include <mutex>

bool SleepUnlessStopped(std::stop_token token, std::chrono::milliseconds duration) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // Nothing else notifies: the wait ends at the deadline or when the token's stop wakes it.
    wake.wait_for(lock, token, duration, [] { return false; });
    return !token.stop_requested();
}

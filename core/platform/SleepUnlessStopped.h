// An interruptible sleep for jobs run by a Worker.
#pragma once

#include <chrono>
#include <stop_token>

// Sleeps for `duration` or until a stop is requested on `token`, whichever comes first. True when
// the whole time passed, false when stopped (also when the stop came before the call).
bool SleepUnlessStopped(std::stop_token token, std::chrono::milliseconds duration);

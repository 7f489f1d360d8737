/*
 * Reads wall-clock seconds with std::time. System() hands out one shared function-local instance.
 */
#include "core/platform/SecondsClock.h"

#include <ctime>

int64_t SecondsClock::NowSeconds() const { return static_cast<int64_t>(std::time(nullptr)); }

const SecondsClock& SecondsClock::System() {
    static const SecondsClock clock;
    return clock;
}

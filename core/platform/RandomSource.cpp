#include "core/platform/RandomSource.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdlib>
#include <random>

namespace {
uint32_t SystemWord() {
    uint32_t word = 0;
    for (;;) {
        const ssize_t n = ::getrandom(&word, sizeof word, 0);
        if (n == static_cast<ssize_t>(sizeof word))
            return word;
        if (n < 0 && errno != EINTR)
            break;
    }
    // A kernel without getrandom: the library's non-deterministic source reads the same pool.
    static thread_local std::random_device device;
    return static_cast<uint32_t>(device());
}
} // namespace

uint32_t RandomSource::Draw(uint32_t bound) {
    if (bound <= 1)
        return 0;
    // Words at or above the largest multiple of `bound` would favour the small results.
    const uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
    for (;;) {
        const uint32_t word = SystemWord();
        if (word < limit)
            return word % bound;
    }
}

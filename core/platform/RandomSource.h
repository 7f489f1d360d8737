// Random numbers for the core. The default reads the system's random source (getrandom), so
// values drawn by two objects, or twice within one second, are unrelated; tests derive from it
// to choose the numbers drawn.
#pragma once

#include <cstdint>

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A number in [0, bound), uniformly distributed; bound must be at least 1. Safe from any
    // thread (the default keeps no state).
    virtual uint32_t Draw(uint32_t bound);
};

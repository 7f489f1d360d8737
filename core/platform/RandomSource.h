// A seedable pseudo-random source for the core. The default is a per-object generator (no
// shared state, so objects on different threads never race); tests derive from it to choose
// the numbers drawn.
#pragma once

#include <cstdint>
#include <random>

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Restarts the sequence: the same seed gives the same draws.
    virtual void Seed(uint32_t seed);
    // A number in [0, bound), uniformly distributed; bound must be at least 1.
    virtual uint32_t Draw(uint32_t bound);

private:
    std::minstd_rand engine_;
};

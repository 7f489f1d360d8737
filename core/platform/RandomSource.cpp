#include "core/platform/RandomSource.h"

void RandomSource::Seed(uint32_t seed) { engine_.seed(seed); }

uint32_t RandomSource::Draw(uint32_t bound) {
    return std::uniform_int_distribution<uint32_t>(0, bound - 1)(engine_);
}

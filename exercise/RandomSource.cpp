/*
 * Draws uniform integers from a Mersenne Twister, which repeats one fixed sequence until it is
 * seeded from the clock.
 */
#include "exercise/RandomSource.h"

#include <chrono>

namespace exercise {

void ClockRandom::SeedFromClock() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seed{static_cast<unsigned>(ticks),
                       static_cast<unsigned>(static_cast<unsigned long long>(ticks) >> 32)};
    engine_.seed(seed);
}

// The distribution includes both ends, hence bound - 1.
int ClockRandom::Draw(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(engine_); }

}  // namespace exercise

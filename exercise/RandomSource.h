#pragma once

#include <random>

namespace exercise {

// Where the problems' random numbers come from. The program has one clock-seeded source for the
// whole run; tests put a scripted one in its place.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void SeedFromClock() = 0;
    // A uniformly distributed integer from 0 up to, but not including, bound (bound >= 1).
    virtual int Draw(int bound) = 0;
};

class ClockRandom final : public RandomSource {
public:
    void SeedFromClock() override;
    int Draw(int bound) override;

private:
    std::mt19937 engine_;
};

}  // namespace exercise

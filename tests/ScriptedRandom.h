#pragma once

#include <deque>
#include <stdexcept>
#include <vector>

#include "exercise/RandomSource.h"

// Replays scripted draws and records the bounds asked for, so a test can state both the problem
// it expects and the order of the draws that made it.
class ScriptedRandom final : public exercise::RandomSource {
public:
    explicit ScriptedRandom(std::vector<int> draws = {}) : draws_(draws.begin(), draws.end()) {}

    void Push(std::vector<int> draws) { draws_.insert(draws_.end(), draws.begin(), draws.end()); }
    void SeedFromClock() override { ++seeds; }
    int Draw(int bound) override;

    std::vector<int> bounds;
    int seeds = 0;

private:
    std::deque<int> draws_;
};

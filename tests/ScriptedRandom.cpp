/*
 * Hands out scripted draws first in, first out, and throws when the script runs out or breaks a
 * bound.
 */
#include "ScriptedRandom.h"

#include <string>

int ScriptedRandom::Draw(int bound) {
    // Recorded before the checks, so a failing draw still leaves its bound.
    bounds.push_back(bound);
    if (draws_.empty()) throw std::logic_error("script ran out of draws");
    const int value = draws_.front();
    draws_.pop_front();
    if (value < 0 || value >= bound) {
        throw std::logic_error("scripted draw " + std::to_string(value) + " is outside bound " +
                               std::to_string(bound));
    }
    return value;
}

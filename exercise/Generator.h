#pragma once

#include <string>

#include "exercise/DisplayFields.h"
#include "exercise/RandomSource.h"
#include "exercise/Spoken.h"

namespace exercise {

// The problem on screen, written only by NewProblem and replaced as a whole by each new one.
struct CurrentProblem {
    char SeparatorChar = '\0';
    double WholePart = 0;
    double FractionField = 0;
    std::string DecimalText;
    std::string FactorText;
    double DecimalValue = 0;
    double FactorValue = 0;
    double ProductValue = 0;
};

// Draws a decimal fraction (whole part 0..19, one or two digits after the comma) and a factor
// 1..10 in random order, writes the problem line, lines its labels up and blanks answer and verdict.
// Takes exactly four draws, with the bounds 20, 100, 10, 2 in that order. Returns Said::Problem.
Said NewProblem(DisplayFields& fields, RandomSource& random, CurrentProblem& problem);

}  // namespace exercise

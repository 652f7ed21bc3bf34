#pragma once

#include <string>

#include "exercise/DisplayFields.h"

namespace exercise {

// The problem line as a screen reader should say it: the operands as shown, the raised dot and the
// equals sign as words, then the answer typed so far. "13,57 . 3 = 40,7" is
// "13,57 умножить на 3 равно 40,7". Empty while no problem is shown.
std::string SpokenProblem(const DisplayFields& fields);

// The answer as typed so far, for a screen reader to say after each keypad press: "40,7", or
// "ответ стёрт" once nothing is left of it.
std::string SpokenAnswer(const DisplayFields& fields);

}  // namespace exercise

#pragma once

#include <string>

#include "exercise/DisplayFields.h"

namespace exercise {

// What an action of the exercise gives a screen reader to say, decided where the action changes the
// fields: nothing, the new problem line, the answer as it now stands, or what L_ver now shows (the
// verdict, or the prompt to open a problem).
enum class Said { Nothing, Problem, Answer, Verdict };

// The words for what was said, from the fields as the action left them.
std::string SpokenText(const DisplayFields& fields, Said said);

// The problem line as a screen reader should say it: the operands as shown, the raised dot and the
// equals sign as words, then the answer typed so far. "13,57 . 3 = 40,7" is
// "13,57 умножить на 3 равно 40,7". Empty while no problem is shown.
std::string SpokenProblem(const DisplayFields& fields);

// The answer as typed so far, for a screen reader to say after each keypad press: "40,7", or
// "ответ стёрт" once nothing is left of it.
std::string SpokenAnswer(const DisplayFields& fields);

}  // namespace exercise

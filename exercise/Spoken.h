#pragma once

#include <string>
#include <string_view>

#include "exercise/DisplayFields.h"

namespace exercise {

// What an action of the exercise gives a screen reader to say, decided where the action changes the
// fields: the new problem line, the answer as it now stands, or what L_ver now shows (the verdict,
// or the prompt to open a problem); or, for a press that changes nothing, why: a comma on an empty
// answer, a second comma, BSpase on an empty answer.
enum class Said { Problem, Answer, Verdict, CommaFirst, SecondComma, NothingToErase };

// The words for what was said, from the fields as the action left them.
std::string SpokenText(const DisplayFields& fields, Said said);

// The problem line as a screen reader should say it: the operands as shown, the raised dot and the
// equals sign as words, then the answer typed so far as SpokenAnswer gives it. "13,57 . 3 = 40,7"
// is "13,57 умножить на 3 равно 40 запятая 7". Empty while no problem is shown.
std::string SpokenProblem(const DisplayFields& fields);

// The answer as typed so far, for a screen reader to say after each keypad press, or "ответ стёрт"
// once nothing is left of it. A listener can write down every character from it, where a
// synthesizer given the digits reads "19,80" as a number, its last zero easily missed, and "12,"
// without its comma: the whole part as a number after each of its leading zeros alone, the comma
// as the word "запятая", each digit after it alone. "19,80" is "19 запятая 8 0", "0,5" is
// "0 запятая 5", "040," is "0 40 запятая".
std::string SpokenAnswer(const DisplayFields& fields);

}  // namespace exercise

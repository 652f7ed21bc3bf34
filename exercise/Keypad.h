#pragma once

#include <string_view>

#include "exercise/DisplayFields.h"
#include "exercise/Spoken.h"

namespace exercise {

inline constexpr std::string_view kOpenProblemPrompt = "Откройте пример!";

// The on-screen keypad is the only way to type an answer; each call is one button's click and
// takes the button's caption as the text it appends. Each returns what a screen reader is to say.
Said TypeDigit(DisplayFields& fields, std::string_view caption);
Said TypeComma(DisplayFields& fields, std::string_view caption);
Said DeleteLast(DisplayFields& fields);

}  // namespace exercise

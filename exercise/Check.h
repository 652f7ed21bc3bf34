#pragma once

#include <string_view>

#include "exercise/DisplayFields.h"
#include "exercise/Generator.h"
#include "exercise/Spoken.h"

namespace exercise {

inline constexpr std::string_view kRight = "верно";
inline constexpr std::string_view kWrong = "ошибка";

// The answer is right only if its text is exactly the product as Render writes it: 27,0 or 040,71
// are wrong even though they are worth the same.
// Returns Said::Verdict.
Said CheckAnswer(DisplayFields& fields, const CurrentProblem& problem);

}  // namespace exercise

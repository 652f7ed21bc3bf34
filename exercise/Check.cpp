/*
 * Judges the answer label's text against the current product and writes only the verdict.
 */
#include "exercise/Check.h"

#include "exercise/NumberText.h"

namespace exercise {

Said CheckAnswer(DisplayFields& fields, const CurrentProblem& problem) {
    const bool right = fields.Text(Field::L_otv) == Render(problem.ProductValue);
    fields.SetText(Field::L_ver, right ? kRight : kWrong);
    // Set either way, since the colour outlasts a cleared verdict.
    fields.SetVerdictColor(right ? kGreen : kRed);
    return Said::Verdict;
}

}  // namespace exercise

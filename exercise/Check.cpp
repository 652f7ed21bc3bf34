#include "exercise/Check.h"

#include "exercise/NumberText.h"

namespace exercise {

void CheckAnswer(DisplayFields& fields, const CurrentProblem& problem) {
    const bool right = fields.text(Field::L_otv) == Render(problem.ProductValue);
    fields.setText(Field::L_ver, right ? kRight : kWrong);
    fields.setVerdictColor(right ? clGreen : clRed);
}

}  // namespace exercise

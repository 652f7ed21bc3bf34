#include "exercise/Generator.h"

#include "exercise/NumberText.h"

namespace exercise {

Said NewProblem(DisplayFields& fields, RandomSource& random, CurrentProblem& problem) {
    problem.SeparatorChar = ',';
    problem.WholePart = random.Draw(20);
    problem.FractionField = random.Draw(100);
    // 0,0 would make every answer 0.
    if (problem.WholePart == 0 && problem.FractionField == 0) problem.FractionField = 1;

    // The field is written as drawn, without a leading zero: 5 gives 13,5 and 10 gives 13,10, so
    // the pupil multiplies exactly the number shown.
    problem.DecimalText = Render(problem.WholePart) + problem.SeparatorChar + Render(problem.FractionField);
    problem.FactorText = Render(random.Draw(10) + 1);

    fields.SetText(Field::Lbl_z, " . ");
    if (random.Draw(2) == 0) {
        fields.SetText(Field::L_pr1, problem.DecimalText);
        fields.SetText(Field::L_pr2, problem.FactorText + " = ");
    } else {
        fields.SetText(Field::L_pr1, problem.FactorText);
        fields.SetText(Field::L_pr2, problem.DecimalText + " = ");
    }

    // The four labels read as one line: each starts where the previous one's text ends.
    fields.SetLeft(Field::Lbl_z, fields.Left(Field::L_pr1) + fields.Width(Field::L_pr1));
    fields.SetLeft(Field::L_pr2, fields.Left(Field::Lbl_z) + fields.Width(Field::Lbl_z));
    fields.SetLeft(Field::L_otv, fields.Left(Field::L_pr2) + fields.Width(Field::L_pr2));

    problem.DecimalValue = Read(problem.DecimalText);
    problem.FactorValue = Read(problem.FactorText);
    problem.ProductValue = problem.DecimalValue * problem.FactorValue;

    fields.SetText(Field::L_ver, "");
    fields.SetText(Field::L_otv, "");
    return Said::Problem;
}

}  // namespace exercise

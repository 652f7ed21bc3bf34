/*
 * Runs exercise::NewProblem on scripted draws and checks what it leaves in two places: the labels
 * of a fake display and the CurrentProblem record. Each problem takes four draws in a fixed order,
 * so four numbers settle its outcome. Single problem lines come first, then the bounds asked for,
 * label positions, the order of writes and a second call on the same objects. The last test goes
 * through all combinations of draws and checks each product against DecimalProduct.
 */
#include <QTest>
#include <set>

#include "DecimalProduct.h"
#include "FakeDisplay.h"
#include "ScriptedRandom.h"
#include "exercise/Generator.h"
#include "exercise/NumberText.h"

using exercise::Field;

// QTest carries column values through Qt's meta-type system, so both types are declared ahead of
// the first addColumn that uses them.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<int>)

class TestGenerator : public QObject {
    Q_OBJECT

private slots:
    void problemLine_data();
    void problemLine();
    void drawsFourNumbersWithBoundsInOrder();
    void chainsLabelsFromTheirWidths();
    void blanksVerdictThenAnswerAfterPlacingIt();
    void replacesTheWholeProblem();
    void everyDrawableProblem();
};

// The fraction field is written after the comma without padding, so 5 means five tenths and 10
// means one tenth, shown as 13,10. A drawn factor f stands for f + 1; order 0 puts the decimal
// first, order 1 the factor. The equals sign belongs to whichever operand comes second.
void TestGenerator::problemLine_data() {
    QTest::addColumn<std::vector<int>>("draws");  // whole part, fraction field, factor - 1, order
    QTest::addColumn<std::string>("pr1");
    QTest::addColumn<std::string>("pr2");
    QTest::addColumn<std::string>("product");

    QTest::newRow("decimal first") << std::vector{13, 57, 2, 0} << std::string("13,57") << std::string("3 = ")
                                   << std::string("40,71");
    QTest::newRow("factor first") << std::vector{13, 57, 2, 1} << std::string("3") << std::string("13,57 = ")
                                  << std::string("40,71");
    QTest::newRow("whole part 0 keeps its zero")
        << std::vector{0, 57, 0, 0} << std::string("0,57") << std::string("1 = ") << std::string("0,57");
    QTest::newRow("fraction field 0")
        << std::vector{7, 0, 2, 0} << std::string("7,0") << std::string("3 = ") << std::string("21");
    QTest::newRow("fraction field 5 is five tenths")
        << std::vector{13, 5, 1, 0} << std::string("13,5") << std::string("2 = ") << std::string("27");
    // The text keeps the drawn 10, but the value multiplied is 13,1: times 3 that is 39,3, with no
    // trailing zero.
    QTest::newRow("fraction field 10 is one tenth")
        << std::vector{13, 10, 2, 0} << std::string("13,10") << std::string("3 = ") << std::string("39,3");
    QTest::newRow("fraction field 30 keeps its zero")
        << std::vector{4, 30, 1, 0} << std::string("4,30") << std::string("2 = ") << std::string("8,6");
    QTest::newRow("factor 10 first") << std::vector{3, 25, 9, 1} << std::string("10")
                                     << std::string("3,25 = ") << std::string("32,5");
    // Field 0 is replaced by 1 here because the whole part is 0 too; after another whole part it
    // stays, as in 7,0 above.
    QTest::newRow("0 and 0 give 0,1, never 0,0")
        << std::vector{0, 0, 2, 0} << std::string("0,1") << std::string("3 = ") << std::string("0,3");
    QTest::newRow("largest operands")
        << std::vector{19, 99, 9, 0} << std::string("19,99") << std::string("10 = ") << std::string("199,9");
}

void TestGenerator::problemLine() {
    QFETCH(std::vector<int>, draws);
    QFETCH(std::string, pr1);
    QFETCH(std::string, pr2);
    QFETCH(std::string, product);

    FakeDisplay display;
    ScriptedRandom random(draws);
    exercise::CurrentProblem problem;
    exercise::NewProblem(display, random, problem);

    QCOMPARE(display.Text(Field::L_pr1), pr1);
    QCOMPARE(display.Text(Field::Lbl_z), std::string(" . "));
    QCOMPARE(display.Text(Field::L_pr2), pr2);
    QCOMPARE(exercise::Render(problem.ProductValue), product);
}

void TestGenerator::drawsFourNumbersWithBoundsInOrder() {
    FakeDisplay display;
    ScriptedRandom random({1, 2, 3, 0, 4, 5, 6, 1});
    exercise::CurrentProblem problem;
    exercise::NewProblem(display, random, problem);
    // A bound n asks for 0 to n - 1, so the factor's 10 yields 0 to 9. The order matters because
    // the script hands out its numbers by position. The extra parentheses keep the macro from
    // splitting the braced list at its commas.
    QCOMPARE(random.bounds, (std::vector{20, 100, 10, 2}));
    exercise::NewProblem(display, random, problem);
    QCOMPARE(random.bounds, (std::vector{20, 100, 10, 2, 20, 100, 10, 2}));
    QCOMPARE(random.seeds, 0);  // seeding is the window's, once per run
}

void TestGenerator::chainsLabelsFromTheirWidths() {
    FakeDisplay display;
    ScriptedRandom random({13, 57, 2, 0});
    exercise::CurrentProblem problem;
    exercise::NewProblem(display, random, problem);

    const int pr1Width = FakeDisplay::Measure("13,57");
    const int signWidth = FakeDisplay::Measure(" . ");
    const int pr2Width = FakeDisplay::Measure("3 = ");
    // Each label starts where the one before it ends, so a position is 20 plus the measured widths
    // to its left.
    QCOMPARE(display.Left(Field::L_pr1), 20);
    QCOMPARE(display.Left(Field::Lbl_z), 20 + pr1Width);
    QCOMPARE(display.Left(Field::L_pr2), 20 + pr1Width + signWidth);
    QCOMPARE(display.Left(Field::L_otv), 20 + pr1Width + signWidth + pr2Width);

    // The next, shorter problem moves the answer back left.
    random.Push({3, 0, 0, 1});
    // Draws 3, 0, 0, 1 put factor 1 first and 3,0 second, so both operand widths change and the
    // answer's left edge must be worked out again.
    exercise::NewProblem(display, random, problem);
    QCOMPARE(display.Left(Field::L_otv),
             20 + FakeDisplay::Measure("1") + signWidth + FakeDisplay::Measure("3,0 = "));
}

void TestGenerator::blanksVerdictThenAnswerAfterPlacingIt() {
    FakeDisplay display;
    display.SetText(Field::L_pr1, "2");
    display.SetText(Field::L_otv, "40,71");
    display.SetText(Field::L_ver, "верно");
    // The set-up above was logged too; clearing leaves only what NewProblem writes.
    display.writes.clear();
    ScriptedRandom random({13, 57, 2, 0});
    exercise::CurrentProblem problem;
    exercise::NewProblem(display, random, problem);

    // Order counts as well as content: the three parts of the problem line, then the empty
    // verdict, then the empty answer. Swapping two writes in NewProblem fails here even if the
    // final texts agree.
    const std::vector<std::string> expected{"Lbl_z= . ", "L_pr1=13,57", "L_pr2=3 = ", "L_ver=", "L_otv="};
    QCOMPARE(display.writes, expected);
    QCOMPARE(display.verdictColor, exercise::kRed);  // colour stays with the line
}

void TestGenerator::replacesTheWholeProblem() {
    FakeDisplay display;
    ScriptedRandom random({13, 57, 2, 1, 0, 0, 9, 0});
    exercise::CurrentProblem problem;
    exercise::NewProblem(display, random, problem);
    QCOMPARE(problem.SeparatorChar, ',');
    QCOMPARE(problem.WholePart, 13.0);
    QCOMPARE(problem.FractionField, 57.0);
    QCOMPARE(problem.DecimalText, std::string("13,57"));
    QCOMPARE(problem.FactorText, std::string("3"));
    QCOMPARE(problem.DecimalValue, 13.57);
    QCOMPARE(problem.FactorValue, 3.0);
    QCOMPARE(problem.ProductValue, 13.57 * 3.0);

    exercise::NewProblem(display, random, problem);
    QCOMPARE(problem.WholePart, 0.0);
    // The replacement of 0,0 reaches the stored field, not just the text: 0 was drawn, 1 is kept,
    // and 0.1 is multiplied.
    QCOMPARE(problem.FractionField, 1.0);
    QCOMPARE(problem.DecimalText, std::string("0,1"));
    QCOMPARE(problem.FactorText, std::string("10"));
    QCOMPARE(problem.ProductValue, 0.1 * 10.0);
}

// All 40 000 scripted outcomes: the operands shown are the ones multiplied, every product renders
// as the exact decimal product, and there are 39 980 distinct problem lines (0,0 and 0,1 coincide).
void TestGenerator::everyDrawableProblem() {
    std::set<std::string> lines;
    // Display and problem are reused in all rounds, so text or values left over from the previous
    // problem can be noticed.
    FakeDisplay display;
    exercise::CurrentProblem problem;
    for (int whole = 0; whole < 20; ++whole) {
        for (int field = 0; field < 100; ++field) {
            for (int factor = 0; factor < 10; ++factor) {
                for (int order = 0; order < 2; ++order) {
                    ScriptedRandom random({whole, field, factor, order});
                    exercise::NewProblem(display, random, problem);
                    const std::string pr1 = display.Text(Field::L_pr1);
                    const std::string pr2 = display.Text(Field::L_pr2);
                    const std::string line = pr1 + display.Text(Field::Lbl_z) + pr2;
                    // Cuts the three characters of the equals sign and its spaces, leaving the
                    // bare operand.
                    const std::string second = pr2.substr(0, pr2.size() - 3);
                    const std::string decimal = order == 0 ? pr1 : second;
                    const int shownFactor = std::stoi(order == 0 ? second : pr1);
                    QCOMPARE(shownFactor, factor + 1);
                    QVERIFY(decimal != "0,0");
                    // The expected product comes from the displayed operands, not from the draws,
                    // so a label that disagrees with the multiplied values fails.
                    const std::string expected = DecimalProduct(decimal, shownFactor);
                    if (exercise::Render(problem.ProductValue) != expected) {
                        QFAIL(qPrintable(QString::fromStdString(line + " gives " +
                                                                exercise::Render(problem.ProductValue))));
                    }
                    lines.insert(line);
                }
            }
        }
    }
    // Whole part 0 shows 0,1 for field 0 and for field 1, so 10 factors in 2 orders give 20
    // repeated lines: 40 000 - 20 = 39 980.
    QCOMPARE(lines.size(), std::size_t{39980});
}

// With a fake display a QCoreApplication is enough. The moc output is included after the class
// because Q_OBJECT is used in a .cpp.
QTEST_GUILESS_MAIN(TestGenerator)
#include "tst_generator.moc"

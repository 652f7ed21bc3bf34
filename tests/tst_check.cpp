/*
 * Checks how a typed answer is judged, with no window involved. NewProblem turns scripted draws
 * into a problem, writing its text to a FakeDisplay and its state to a CurrentProblem; the test
 * then puts an answer into L_otv, and CheckAnswer leaves a verdict in L_ver and a colour beside
 * it. The answer is judged by its spelling and not only by its value, so 40,710 is wrong where
 * 40,71 is right. A table covers chosen spellings, and a loop goes through the draws in full.
 */
#include <QTest>

#include "DecimalProduct.h"
#include "FakeDisplay.h"
#include "ScriptedRandom.h"
#include "exercise/Check.h"
#include "exercise/NumberText.h"

using exercise::Field;

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

const std::string kRight(exercise::kRight);
const std::string kWrong(exercise::kWrong);

}  // namespace

class TestCheck : public QObject {
    Q_OBJECT

private slots:
    void verdict_data();
    void verdict();
    void checkingAgainGivesTheSameVerdict();
    void beforeAnyProblemComparesWithZero();
    void everyDrawableProblem();
};

// The draws 13, 57, 2, 0 mean 13,57 by 2 + 1, hence 40,71. A fraction field of 5 stands for 13,5
// and not 13,05, so with a factor of 2 the only right answer is 27. Where the product ends in a
// zero, as 4,30 by 2, the zero has to be left out: 8,6.
void TestCheck::verdict_data() {
    QTest::addColumn<std::vector<int>>("draws");  // whole part, fraction field, factor - 1, order
    QTest::addColumn<std::string>("answer");
    QTest::addColumn<bool>("right");

    const std::vector p13_57x3{13, 57, 2, 0};
    QTest::newRow("13,57 x 3: 40,71 right") << p13_57x3 << std::string("40,71") << true;
    QTest::newRow("13,57 x 3: 40,710 wrong") << p13_57x3 << std::string("40,710") << false;
    QTest::newRow("13,57 x 3: 040,71 wrong") << p13_57x3 << std::string("040,71") << false;
    QTest::newRow("13,57 x 3: 40.71 wrong") << p13_57x3 << std::string("40.71") << false;
    QTest::newRow("13,57 x 3: 40,7 wrong") << p13_57x3 << std::string("40,7") << false;
    QTest::newRow("3 x 13,57: 40,71 right") << std::vector{13, 57, 2, 1} << std::string("40,71") << true;
    const std::vector p13_5x2{13, 5, 1, 0};
    QTest::newRow("13,5 x 2: 27 right") << p13_5x2 << std::string("27") << true;
    QTest::newRow("13,5 x 2: 27,0 wrong") << p13_5x2 << std::string("27,0") << false;
    QTest::newRow("13,5 x 2: 27, wrong") << p13_5x2 << std::string("27,") << false;
    QTest::newRow("0,1 x 3: 0,3 right") << std::vector{0, 1, 2, 0} << std::string("0,3") << true;
    // This is what 0,1 by 3 gives in binary floating point when printed in full; the expected
    // product is the decimal one.
    QTest::newRow("0,1 x 3: 0,30000000000000004 wrong")
        << std::vector{0, 1, 2, 0} << std::string("0,30000000000000004") << false;
    const std::vector p19_99x10{19, 99, 9, 0};
    QTest::newRow("19,99 x 10: 199,9 right") << p19_99x10 << std::string("199,9") << true;
    QTest::newRow("19,99 x 10: 199,90 wrong") << p19_99x10 << std::string("199,90") << false;
    QTest::newRow("4,30 x 2: 8,6 right") << std::vector{4, 30, 1, 0} << std::string("8,6") << true;
    QTest::newRow("4,30 x 2: 8,60 wrong") << std::vector{4, 30, 1, 0} << std::string("8,60") << false;
    QTest::newRow("empty answer wrong") << p13_57x3 << std::string("") << false;
}

void TestCheck::verdict() {
    QFETCH(std::vector<int>, draws);
    QFETCH(std::string, answer);
    QFETCH(bool, right);

    FakeDisplay display;
    ScriptedRandom random(draws);
    exercise::CurrentProblem problem;
    exercise::NewProblem(display, random, problem);
    display.SetText(Field::L_otv, answer);
    // Kept to show that a check leaves the problem's text as it was, just as the answer is
    // compared again below.
    const std::string line = display.Text(Field::L_pr1) + display.Text(Field::L_pr2);
    // The opposite colour beforehand, so that a check which forgets to set it fails.
    display.verdictColor = right ? exercise::kRed : exercise::kGreen;

    exercise::CheckAnswer(display, problem);

    QCOMPARE(display.Text(Field::L_ver), right ? kRight : kWrong);
    QCOMPARE(display.verdictColor, right ? exercise::kGreen : exercise::kRed);
    QCOMPARE(display.Text(Field::L_otv), answer);
    QCOMPARE(display.Text(Field::L_pr1) + display.Text(Field::L_pr2), line);
}

void TestCheck::checkingAgainGivesTheSameVerdict() {
    FakeDisplay display;
    ScriptedRandom random({13, 57, 2, 0});
    exercise::CurrentProblem problem;
    exercise::NewProblem(display, random, problem);
    display.SetText(Field::L_otv, "40,71");
    exercise::CheckAnswer(display, problem);
    // Forgets the writes of the first check, so that those counted below come from the second
    // alone.
    display.writes.clear();
    exercise::CheckAnswer(display, problem);
    QCOMPARE(display.Text(Field::L_ver), kRight);
    QVERIFY(display.writes.empty());  // nothing changed on screen
}

// A CurrentProblem that NewProblem has not filled compares as a product of 0. An empty answer is
// still wrong: it is not taken for zero.
void TestCheck::beforeAnyProblemComparesWithZero() {
    FakeDisplay display;
    const exercise::CurrentProblem none;
    display.SetText(Field::L_otv, "0");
    exercise::CheckAnswer(display, none);
    QCOMPARE(display.Text(Field::L_ver), kRight);
    display.SetText(Field::L_otv, "");
    exercise::CheckAnswer(display, none);
    QCOMPARE(display.Text(Field::L_ver), kWrong);
}

// For every problem the generator can draw, the exact product typed is right and the same value
// with one more zero is wrong.
void TestCheck::everyDrawableProblem() {
    FakeDisplay display;
    exercise::CurrentProblem problem;
    for (int whole = 0; whole < 20; ++whole) {
        for (int field = 0; field < 100; ++field) {
            for (int factor = 0; factor < 10; ++factor) {
                ScriptedRandom random({whole, field, factor, 0});
                exercise::NewProblem(display, random, problem);
                // The expected product comes from the text on the display and a separate helper,
                // not from the state that CheckAnswer uses.
                const std::string product = DecimalProduct(display.Text(Field::L_pr1), factor + 1);
                // A whole product needs the comma as well: 27 becomes 27,0, since 270 would be
                // another value. 40,71 simply becomes 40,710.
                const std::string padded = product + (product.find(',') == std::string::npos ? ",0" : "0");

                display.SetText(Field::L_otv, product);
                exercise::CheckAnswer(display, problem);
                if (display.Text(Field::L_ver) != kRight) QFAIL(qPrintable(QString::fromStdString(product)));

                display.SetText(Field::L_otv, padded);
                exercise::CheckAnswer(display, problem);
                if (display.Text(Field::L_ver) != kWrong) QFAIL(qPrintable(QString::fromStdString(padded)));
            }
        }
    }
}

// No window system is needed, since FakeDisplay takes the place of the form.
QTEST_GUILESS_MAIN(TestCheck)
#include "tst_check.moc"

/*
 * Tests the sentences made from the fields of a display: a problem with the answer typed so far,
 * and the answer alone. No window is involved. NewProblem turns scripted draws into captions on a
 * FakeDisplay, TypeDigit and TypeComma add to the answer field, and SpokenProblem or SpokenAnswer
 * reads the result from that same display. The problem has to be set first, since SpokenProblem
 * returns an empty string for a display without one.
 */
#include <QTest>

#include "FakeDisplay.h"
#include "ScriptedRandom.h"
#include "exercise/Generator.h"
#include "exercise/Keypad.h"
#include "exercise/Spoken.h"

using exercise::Field;

// Qt 5 needs both types declared before addColumn and QFETCH can carry them.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<int>)

class TestSpoken : public QObject {
    Q_OBJECT

private slots:
    void problemInWords_data();
    void problemInWords();
    void nothingBeforeAProblem();
    void answerAsTyped_data();
    void answerAsTyped();
};

void TestSpoken::problemInWords_data() {
    QTest::addColumn<std::vector<int>>("draws");  // whole part, fraction field, factor - 1, order
    QTest::addColumn<std::string>("typed");
    QTest::addColumn<std::string>("spoken");
    // The third draw is one less than the factor: 2 gives 3. The last draw, 0, puts the decimal
    // first.
    QTest::newRow("decimal first, nothing typed")
        << std::vector{13, 57, 2, 0} << std::string() << std::string("13,57 умножить на 3 равно");
    QTest::newRow("factor first, nothing typed")
        << std::vector{13, 57, 2, 1} << std::string() << std::string("3 умножить на 13,57 равно");
    QTest::newRow("with the answer typed so far")
        << std::vector{13, 57, 2, 0} << std::string("40,7") << std::string("13,57 умножить на 3 равно 40,7");
    // Fraction field 30 is spoken as 4,30, with its final zero kept.
    QTest::newRow("an answer ending in its comma")
        << std::vector{4, 30, 1, 0} << std::string("8,") << std::string("4,30 умножить на 2 равно 8,");
    // Whole part 0 with fraction field 0 comes out as 0,1, and 9 + 1 gives the factor 10.
    QTest::newRow("factor 10 first, decimal 0,1")
        << std::vector{0, 0, 9, 1} << std::string("1") << std::string("10 умножить на 0,1 равно 1");
}

void TestSpoken::problemInWords() {
    QFETCH(std::vector<int>, draws);
    QFETCH(std::string, typed);
    QFETCH(std::string, spoken);
    FakeDisplay display;
    ScriptedRandom random(draws);
    exercise::CurrentProblem problem;
    exercise::NewProblem(display, random, problem);
    for (const char c : typed) {
        if (c == ',') {
            exercise::TypeComma(display, ",");
        } else {
            exercise::TypeDigit(display, std::string(1, c));
        }
    }
    // Makes sure the keys arrived unchanged before the sentence is judged.
    QCOMPARE(display.Text(Field::L_otv), typed);
    QCOMPARE(exercise::SpokenProblem(display), spoken);
}

// The window's stored sign "." is still on show before the first problem; there is nothing to say.
void TestSpoken::nothingBeforeAProblem() {
    FakeDisplay display;
    QCOMPARE(display.Text(Field::Lbl_z), std::string("."));
    QCOMPARE(exercise::SpokenProblem(display), std::string());
    // An answer without a problem still gives no sentence.
    display.SetText(Field::L_otv, "7");
    QCOMPARE(exercise::SpokenProblem(display), std::string());
}

void TestSpoken::answerAsTyped_data() {
    QTest::addColumn<std::string>("answer");
    QTest::addColumn<std::string>("spoken");
    QTest::newRow("digits and comma") << std::string("83,4") << std::string("83,4");
    QTest::newRow("ending in its comma") << std::string("8,") << std::string("8,");
    QTest::newRow("nothing left") << std::string() << std::string("ответ стёрт");
}

void TestSpoken::answerAsTyped() {
    QFETCH(std::string, answer);
    QFETCH(std::string, spoken);
    FakeDisplay display;
    display.SetText(Field::L_otv, answer);
    QCOMPARE(exercise::SpokenAnswer(display), spoken);
}

QTEST_APPLESS_MAIN(TestSpoken)

#include "tst_spoken.moc"

#include <QTest>

#include "FakeDisplay.h"
#include "ScriptedRandom.h"
#include "exercise/Check.h"
#include "exercise/Generator.h"
#include "exercise/Keypad.h"
#include "exercise/Spoken.h"

using exercise::Field;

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
    void eachPressSaysWhatItChanged_data();
    void eachPressSaysWhatItChanged();
};

void TestSpoken::problemInWords_data() {
    QTest::addColumn<std::vector<int>>("draws");  // whole part, fraction field, factor - 1, order
    QTest::addColumn<std::string>("typed");
    QTest::addColumn<std::string>("spoken");
    QTest::newRow("decimal first, nothing typed")
        << std::vector{13, 57, 2, 0} << std::string() << std::string("13,57 умножить на 3 равно");
    QTest::newRow("factor first, nothing typed")
        << std::vector{13, 57, 2, 1} << std::string() << std::string("3 умножить на 13,57 равно");
    QTest::newRow("with the answer typed so far")
        << std::vector{13, 57, 2, 0} << std::string("40,7") << std::string("13,57 умножить на 3 равно 40,7");
    QTest::newRow("an answer ending in its comma")
        << std::vector{4, 30, 1, 0} << std::string("8,") << std::string("4,30 умножить на 2 равно 8,");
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
    QCOMPARE(display.Text(Field::L_otv), typed);
    QCOMPARE(exercise::SpokenProblem(display), spoken);
}

// The window's stored sign "." is still on show before the first problem; there is nothing to say.
void TestSpoken::nothingBeforeAProblem() {
    FakeDisplay display;
    QCOMPARE(display.Text(Field::Lbl_z), std::string("."));
    QCOMPARE(exercise::SpokenProblem(display), std::string());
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

// What each press gives a screen reader, and the words it comes to: "+" draws 13,57 . 3, "?" checks,
// "<" is BSpase; the last press of `presses` is the one looked at.
void TestSpoken::eachPressSaysWhatItChanged_data() {
    QTest::addColumn<std::string>("presses");
    QTest::addColumn<int>("said");
    QTest::addColumn<std::string>("words");
    using exercise::Said;
    QTest::newRow("a new problem: its line")
        << std::string("+") << int(Said::Problem) << std::string("13,57 умножить на 3 равно");
    QTest::newRow("a digit: the answer") << std::string("+4") << int(Said::Answer) << std::string("4");
    QTest::newRow("a comma: the answer with it")
        << std::string("+40,") << int(Said::Answer) << std::string("40,");
    QTest::newRow("a second comma: nothing") << std::string("+40,7,") << int(Said::Nothing) << std::string();
    QTest::newRow("a comma first: nothing") << std::string("+,") << int(Said::Nothing) << std::string();
    QTest::newRow("BSpase: what is left") << std::string("+40<") << int(Said::Answer) << std::string("4");
    QTest::newRow("BSpase of the last digit: erased")
        << std::string("+4<") << int(Said::Answer) << std::string("ответ стёрт");
    QTest::newRow("BSpase on nothing: nothing") << std::string("+<") << int(Said::Nothing) << std::string();
    QTest::newRow("a check: the verdict")
        << std::string("+40,71?") << int(Said::Verdict) << std::string("верно");
    QTest::newRow("a wrong check: the verdict")
        << std::string("+40,710?") << int(Said::Verdict) << std::string("ошибка");
    QTest::newRow("a digit before any problem: the prompt")
        << std::string("4") << int(Said::Verdict) << std::string("Откройте пример!");
    QTest::newRow("a comma before any problem: the prompt")
        << std::string(",") << int(Said::Verdict) << std::string("Откройте пример!");
}

void TestSpoken::eachPressSaysWhatItChanged() {
    QFETCH(std::string, presses);
    QFETCH(int, said);
    QFETCH(std::string, words);
    FakeDisplay display;
    ScriptedRandom random({13, 57, 2, 0});
    exercise::CurrentProblem problem;
    exercise::Said last = exercise::Said::Nothing;
    for (const char c : presses) {
        if (c == '+') {
            last = exercise::NewProblem(display, random, problem);
        } else if (c == '?') {
            last = exercise::CheckAnswer(display, problem);
        } else if (c == '<') {
            last = exercise::DeleteLast(display);
        } else if (c == ',') {
            last = exercise::TypeComma(display, ",");
        } else {
            last = exercise::TypeDigit(display, std::string(1, c));
        }
    }
    QCOMPARE(int(last), said);
    QCOMPARE(exercise::SpokenText(display, last), words);
}

QTEST_APPLESS_MAIN(TestSpoken)
#include "tst_spoken.moc"

/*
 * Checks the Russian sentences made from what the display shows: the problem line, the answer as
 * typed so far, and the words that follow a press. The tests draw a problem from scripted numbers
 * or write the display's fields directly, then compare exact strings. Where keys are pressed,
 * every press goes through the same display object, so the words depend on all the presses before
 * them. Expected texts are UTF-8 literals and must match to the last space.
 */
#include <QTest>

#include "FakeDisplay.h"
#include "ScriptedRandom.h"
#include "exercise/Check.h"
#include "exercise/Generator.h"
#include "exercise/Keypad.h"
#include "exercise/Spoken.h"

using exercise::Field;

// QTest stores column values by meta-type, so both types have to be declared before addColumn and
// QFETCH use them.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<int>)

class TestSpoken : public QObject {
    Q_OBJECT

private slots:
    // QTest runs each private slot as a test and finds its rows by the _data suffix, so the two
    // names must change together.
    void problemInWords_data();
    void problemInWords();
    void nothingBeforeAProblem();
    void answerAsTyped_data();
    void answerAsTyped();
    void eachPressSaysWhatItChanged_data();
    void eachPressSaysWhatItChanged();
};

// Four draws make one problem: {13, 57, 2, 0} gives 13,57 and the factor 2 + 1 = 3, decimal first.
// With a last draw of 1 the factor leads.
void TestSpoken::problemInWords_data() {
    QTest::addColumn<std::vector<int>>("draws");  // whole part, fraction field, factor - 1, order
    QTest::addColumn<std::string>("typed");
    QTest::addColumn<std::string>("spoken");
    QTest::newRow("decimal first, nothing typed")
        << std::vector{13, 57, 2, 0} << std::string() << std::string("13,57 умножить на 3 равно");
    QTest::newRow("factor first, nothing typed")
        << std::vector{13, 57, 2, 1} << std::string() << std::string("3 умножить на 13,57 равно");
    QTest::newRow("the answer in the words said after a press")
        << std::vector{13, 57, 2, 0} << std::string("40,7")
        << std::string("13,57 умножить на 3 равно 40 запятая 7");
    QTest::newRow("an answer ending in its comma")
        << std::vector{4, 30, 1, 0} << std::string("8,") << std::string("4,30 умножить на 2 равно 8 запятая");
    // The operand 9,90 is said as it is displayed, while the typed 19,80 has its decimals split
    // into "8 0".
    QTest::newRow("an answer ending in a zero") << std::vector{9, 90, 1, 0} << std::string("19,80")
                                                << std::string("9,90 умножить на 2 равно 19 запятая 8 0");
    // Whole part 0 with fraction field 0 comes out as 0,1, so the decimal is not zero here; the
    // factor is 9 + 1 = 10.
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
    // The typed text is compared first, so a keypad failure shows up here and not as wrong words
    // below.
    QCOMPARE(display.Text(Field::L_otv), typed);
    QCOMPARE(exercise::SpokenProblem(display), spoken);
}

// The window's stored sign "." is still on show before the first problem; there is nothing to say.
void TestSpoken::nothingBeforeAProblem() {
    FakeDisplay display;
    QCOMPARE(display.Text(Field::Lbl_z), std::string("."));
    QCOMPARE(exercise::SpokenProblem(display), std::string());
    // An answer alone must not produce a sentence. It is set directly because a digit pressed
    // before any problem brings up the prompt.
    display.SetText(Field::L_otv, "7");
    QCOMPARE(exercise::SpokenProblem(display), std::string());
}

// Leading zeros and the digits after the comma are said singly, the rest of the whole part as one
// number. So 040,71 gives "0", then "40", the word for the comma, then "7 1".
void TestSpoken::answerAsTyped_data() {
    QTest::addColumn<std::string>("answer");
    QTest::addColumn<std::string>("spoken");
    // Near misses side by side: each pair must sound different.
    QTest::newRow("whole number") << std::string("27") << std::string("27");
    QTest::newRow("whole number, comma and a zero") << std::string("27,0") << std::string("27 запятая 0");
    QTest::newRow("ending in its comma") << std::string("12,") << std::string("12 запятая");
    QTest::newRow("one digit after the comma") << std::string("19,8") << std::string("19 запятая 8");
    // The last zero has to be heard because it changes the verdict: 40,71 is right for 13,57 by 3,
    // but 40,710 is wrong.
    QTest::newRow("a trailing zero after the comma") << std::string("19,80") << std::string("19 запятая 8 0");
    QTest::newRow("digits after the comma one by one")
        << std::string("126,48") << std::string("126 запятая 4 8");
    QTest::newRow("zeros after the comma, then a digit")
        << std::string("0,05") << std::string("0 запятая 0 5");
    QTest::newRow("a leading 0 and the comma") << std::string("0,5") << std::string("0 запятая 5");
    QTest::newRow("the digit 0 alone") << std::string("0") << std::string("0");
    QTest::newRow("0 and its comma") << std::string("0,") << std::string("0 запятая");
    QTest::newRow("zeros alone") << std::string("00") << std::string("0 0");
    QTest::newRow("a leading zero before a number")
        << std::string("040,71") << std::string("0 40 запятая 7 1");
    QTest::newRow("leading zeros before a digit") << std::string("007") << std::string("0 0 7");
    // This zero is not a leading one, so the number stays whole.
    QTest::newRow("a zero inside the whole part") << std::string("105") << std::string("105");
    QTest::newRow("a whole part past three digits") << std::string("1000,1") << std::string("1000 запятая 1");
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
    // The enum travels as int, which spares it a meta-type declaration; a mismatch is reported as
    // two numbers.
    QTest::addColumn<int>("said");
    QTest::addColumn<std::string>("words");
    using exercise::Said;
    QTest::newRow("a new problem: its line")
        << std::string("+") << int(Said::Problem) << std::string("13,57 умножить на 3 равно");
    QTest::newRow("a digit: the answer") << std::string("+4") << int(Said::Answer) << std::string("4");
    QTest::newRow("a comma: the answer with it")
        << std::string("+40,") << int(Said::Answer) << std::string("40 запятая");
    QTest::newRow("a second comma: it is there already")
        << std::string("+40,7,") << int(Said::SecondComma) << std::string("запятая уже есть");
    QTest::newRow("a second comma right after the first: it is there already")
        << std::string("+40,,") << int(Said::SecondComma) << std::string("запятая уже есть");
    QTest::newRow("a comma first: a digit first")
        << std::string("+,") << int(Said::CommaFirst) << std::string("сначала цифра");
    // The reply depends on what the answer holds now, not on what was typed earlier: once emptied,
    // it is treated like one never begun.
    QTest::newRow("a comma after erasing all: a digit first")
        << std::string("+4<,") << int(Said::CommaFirst) << std::string("сначала цифра");
    QTest::newRow("BSpase: what is left") << std::string("+40<") << int(Said::Answer) << std::string("4");
    // Erasing the last digit still counts as a change to the answer; only a further press on the
    // empty answer gives NothingToErase.
    QTest::newRow("BSpase of the last digit: erased")
        << std::string("+4<") << int(Said::Answer) << std::string("ответ стёрт");
    QTest::newRow("BSpase of the comma: the whole part")
        << std::string("+40,<") << int(Said::Answer) << std::string("40");
    QTest::newRow("BSpase on nothing: the answer is empty")
        << std::string("+<") << int(Said::NothingToErase) << std::string("ответ пуст");
    // Unlike a digit or a comma, this key does not bring up the prompt when there is no problem
    // yet.
    QTest::newRow("BSpase before any problem: the answer is empty")
        << std::string("<") << int(Said::NothingToErase) << std::string("ответ пуст");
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
    // These draws last for one problem, so a row may hold only one "+".
    ScriptedRandom random({13, 57, 2, 0});
    exercise::CurrentProblem problem;
    // Only a placeholder: each row has at least one press, which overwrites it.
    exercise::Said last = exercise::Said::Problem;
    for (const char c : presses) {
        if (c == '+') {
            last = exercise::NewProblem(display, random, problem);
        } else if (c == '?') {
            // CheckAnswer relies on the problem filled in by NewProblem, so rows with "?" start
            // with "+".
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
    // The words are taken after the last press, while the display still holds its result: "+40<"
    // leaves 4, and 4 is said.
    QCOMPARE(exercise::SpokenText(display, last), words);
}

// No application object is created, so tests that need widgets cannot be added here.
QTEST_APPLESS_MAIN(TestSpoken)
#include "tst_spoken.moc"

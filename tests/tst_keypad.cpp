/*
 * Plays strings of key presses against the keypad functions and checks the answer and verdict they
 * leave on a fake display. A row gives the starting texts, the keys and the expected texts; keys()
 * sets up the display, presses the keys through Press and compares. The problem label is an input
 * as well: when it is empty, digits and commas bring up a prompt instead of changing the answer.
 */
#include <QTest>

#include "FakeDisplay.h"
#include "exercise/Keypad.h"

using exercise::Field;

Q_DECLARE_METATYPE(std::string)

namespace {

// Presses keys one by one: a digit, ',' for the comma button, '<' for "BSpase".
void Press(FakeDisplay& display, const std::string& keys) {
    for (char key : keys) {
        if (key == ',') {
            exercise::TypeComma(display, ",");
        } else if (key == '<') {
            exercise::DeleteLast(display);
        } else {
            // Any character but the comma and < ends up here, so key strings may otherwise hold
            // only digits.
            exercise::TypeDigit(display, std::string(1, key));
        }
    }
}

const std::string kPrompt(exercise::kOpenProblemPrompt);

}  // namespace

class TestKeypad : public QObject {
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
};

void TestKeypad::keys_data() {
    QTest::addColumn<std::string>("problem");  // text of L_pr1
    QTest::addColumn<std::string>("answer");
    QTest::addColumn<std::string>("verdict");
    QTest::addColumn<std::string>("keys");
    QTest::addColumn<std::string>("expectedAnswer");
    QTest::addColumn<std::string>("expectedVerdict");

    // Columns are typed, so a bare literal would not match a std::string column; the lambda's
    // parameters do the conversion.
    const auto row = [](const char* name, std::string problem, std::string answer, std::string verdict,
                        std::string keys, std::string expectedAnswer, std::string expectedVerdict) {
        QTest::newRow(name) << problem << answer << verdict << keys << expectedAnswer << expectedVerdict;
    };
    const std::string p = "13,57";
    row("digits append", p, "", "", "407", "407", "");
    row("digit blanks the verdict", p, "40", "ошибка", "7", "407", "");
    row("answer below one needs its zero", p, "", "", "0,3", "0,3", "");
    row("leading and trailing zeros kept", p, "", "", "040,710", "040,710", "");
    row("comma on empty answer: nothing, verdict stays", p, "", "ошибка", ",", "", "ошибка");
    row("second comma: nothing, verdict stays", p, "40,7", "верно", ",", "40,7", "верно");
    // The first comma gives 4, with its comma, the second is dropped, and the 1 then follows as
    // usual: 4,1.
    row("second comma typed in a row", p, "", "", "4,,1", "4,1", "");
    row("comma blanks the verdict", p, "40", "ошибка", ",", "40,", "");
    // Two deletions turn 40,7 into 40, so the comma is accepted again: what counts is the answer's
    // present text, not whether a comma was ever pressed.
    row("deleting the only comma allows another", p, "40,7", "", "<<,1", "40,1", "");
    row("delete removes the comma", p, "40,", "верно", "<", "40", "");
    row("delete on empty: nothing, verdict stays", p, "", "верно", "<", "", "верно");
    // The third deletion meets an empty answer and does nothing.
    row("delete everything then more", p, "12", "", "<<<", "", "");
    row("no problem: digit prompts, answer kept", "", "12", "", "5", "12", kPrompt);
    row("no problem: comma prompts, answer kept", "", "12", "верно", ",", "12", kPrompt);
    // The missing problem takes precedence over the rule that a comma on an empty answer does
    // nothing.
    row("no problem: comma on empty prompts", "", "", "", ",", "", kPrompt);
    // Deleting does not depend on an open problem, and it blanks the prompt like any other
    // verdict.
    row("no problem: delete still works", "", "12", kPrompt, "<", "1", "");
}

void TestKeypad::keys() {
    QFETCH(std::string, problem);
    QFETCH(std::string, answer);
    QFETCH(std::string, verdict);
    QFETCH(std::string, keys);
    QFETCH(std::string, expectedAnswer);
    QFETCH(std::string, expectedVerdict);

    FakeDisplay display;
    display.SetText(Field::L_pr1, problem);
    display.SetText(Field::L_otv, answer);
    display.SetText(Field::L_ver, verdict);
    display.verdictColor = exercise::kGreen;  // as a right answer left it
    // Taken once the starting answer is in place, so that only the key presses can shift it.
    const int answerLeft = display.Left(Field::L_otv);

    Press(display, keys);

    QCOMPARE(display.Text(Field::L_otv), expectedAnswer);
    QCOMPARE(display.Text(Field::L_ver), expectedVerdict);
    QCOMPARE(display.Text(Field::L_pr1), problem);
    QCOMPARE(display.verdictColor, exercise::kGreen);  // the prompt keeps the line's colour
    QCOMPARE(display.Left(Field::L_otv), answerLeft);  // the answer grows to the right only
}

QTEST_GUILESS_MAIN(TestKeypad)
#include "tst_keypad.moc"

// What assistive technology is given of the trainer's window, through Qt's own accessibility
// interfaces, on the offscreen platform: the objects, their order, their actions. The offscreen
// platform has no accessibility bridge, so the events are left to the end-to-end test over AT-SPI.
#include <QAccessible>
#include <QApplication>
#include <QStyleHints>
#include <QTest>

#include "ScriptedRandom.h"
#include "Unit1/Unit1.h"
#include "forms/Accessible.h"
#include "forms/Application.h"
#include "forms/KeyRoute.h"

namespace {

// One child as a reader meets it. The defaulted comparison lets a whole list of children be
// checked in one QCOMPARE, so an extra, missing or misplaced child fails the test.
struct Node {
    QString role;
    QString name;
    friend bool operator==(const Node&, const Node&) = default;
};

// Gives roles readable words for the expected lists and failure messages. A role without a word
// here comes back as its number, so an unforeseen role shows up as a mismatch instead of passing
// for a known one.
QString RoleName(QAccessible::Role role) {
    switch (role) {
        case QAccessible::StaticText:
            return QStringLiteral("label");
        case QAccessible::Notification:
            return QStringLiteral("notification");
        case QAccessible::StatusBar:
            return QStringLiteral("status bar");
        case QAccessible::Button:
            return QStringLiteral("button");
        case QAccessible::Grouping:
            return QStringLiteral("panel");
        case QAccessible::Window:
            return QStringLiteral("window");
        default:
            return QString::number(role);
    }
}

// Lists the direct children in index order, without descending: what is inside a panel or the
// status bar needs a call of its own. On the way it checks that the links agree in both
// directions; a disagreement is reported as a warning and the list is still returned in full.
QList<Node> Children(QAccessibleInterface* parent) {
    QList<Node> children;
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        children << Node{RoleName(child->role()), child->text(QAccessible::Name)};
        // A reader moves to a sibling by asking the parent for the child's index, so indexOfChild
        // must be the inverse of child(i).
        if (parent->indexOfChild(child) != i) qWarning("child %d does not know its own place", i);
        // The objects behind the two interfaces are compared, not the interface pointers.
        if (child->parent() == nullptr || child->parent()->object() != parent->object()) {
            qWarning("child %d does not know its parent", i);
        }
    }
    return children;
}

// Finds a direct child by its exact accessible name. With equal names the first in reading order
// wins, and the result is null when none matches, so callers check it before use.
QAccessibleInterface* ChildNamed(QAccessibleInterface* parent, const QString& name) {
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(QAccessible::Name) == name) return parent->child(i);
    }
    return nullptr;
}

}  // namespace

Q_DECLARE_METATYPE(Node)

namespace QTest {
// QCOMPARE calls this to print a node when a comparison fails, for example: button «7». The string
// is allocated by QTest::toString and released by the test library.
template <>
char* toString(const Node& node) {
    return QTest::toString(node.role + QStringLiteral(" «") + node.name + QStringLiteral("»"));
}
}  // namespace QTest

// Qt Test calls init and cleanup around each test function, and around each data row of one, so
// every row starts from a new form with the same problem and an empty answer. Tests act either
// through the accessibility interfaces (ChildNamed, Press) or on the widgets themselves (Button,
// key and mouse events), then read the captions to see the effect.
class TestAccessible : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form_;
    // Borrowed, not owned: Qt keeps the interface for as long as the form lives. init fetches it
    // anew for each form, and it must not be used once cleanup has destroyed that form.
    QAccessibleInterface* window_ = nullptr;

    // Searches the widget tree by caption, where ChildNamed searches the accessibility tree by
    // name. An unknown caption is a mistake in the test itself, so it aborts the whole run and
    // callers need no null check.
    forms::TSpeedButton* Button(const QString& name) const {
        for (auto* button : form_->findChildren<forms::TSpeedButton*>()) {
            if (button->text() == name) return button;
        }
        qFatal("no button %s", qPrintable(name));
    }
    // The caption of the focused button. No focus at all and focus on the form itself both give
    // "(no button)", since qobject_cast yields null for either.
    static QString Focused() {
        auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        return button != nullptr ? button->text() : QStringLiteral("(no button)");
    }
    // As a screen reader's start finds it: the window active, then Qt's accessibility turned on.
    bool StartActive() {
        // The order matters: focus can come to a button only in an active window, so activation is
        // awaited before accessibility is switched on.
        form_->activateWindow();
        if (!QTest::qWaitForWindowActive(form_.get())) return false;
        QAccessible::setActive(true);
        // The focus arrives through the event loop, hence the wait. Callers send keys to
        // QApplication::focusWidget(), and a true result here guarantees them a target and the
        // known starting point "7".
        return QTest::qWaitFor([] { return Focused() == "7"; });
    }

    // Presses a button the way a reader does, through its action interface, and returns when the
    // click is over. A failing check in here returns from Press alone, so callers in a loop must
    // look at QTest::currentTestFailed() before going on.
    void Press(const QString& name) {
        QAccessibleInterface* button = ChildNamed(window_, name);
        QVERIFY2(button != nullptr, qPrintable(name));
        // Qt adds its own SetFocus while the button takes the focus.
        QStringList actions{QAccessibleActionInterface::pressAction()};
        if (button->state().focusable) actions << QAccessibleActionInterface::setFocusAction();
        // The list is compared with its order: press comes first, because a reader takes the first
        // action as the default one.
        QCOMPARE(button->actionInterface()->actionNames(), actions);
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Qt's press animates a click: down for a moment, then clicked. (QTest::qWaitFor, as Qt 6.8's
        // QTRY_ macros trip -Wconversion in their own expansion.)
        auto* pressed = qobject_cast<QAbstractButton*>(button->object());
        // The click is emitted when the animation ends, not within doAction, so captions read
        // before the button is up again would still be the old ones.
        QVERIFY(QTest::qWaitFor([pressed] { return !pressed->isDown(); }));
        QCoreApplication::processEvents();
    }

private slots:
    void init();
    void cleanup();

    void windowIsNamedByItsHeading();
    void controlsInReadingOrderWithoutDecoration();
    void buttonsSayWhatTheyDo_data();
    void buttonsSayWhatTheyDo();
    void pressClicksOnce_data();
    void pressClicksOnce();
    void openedPanelReadsWithItsText();

    void keyboardOnlyWhileActive();
    void focusIsVisible();
    void tabGoesThroughTheButtonsInReadingOrder_data();
    void tabGoesThroughTheButtonsInReadingOrder();
    void arrowsMoveToTheNearestButton_data();
    void arrowsMoveToTheNearestButton();
    void keypadArrowsAreLeftToTheReader();
    void arrowWithNoFocusedButtonGoesToTheFirst();
    void keysPressTheirButtons_data();
    void keysPressTheirButtons();
    void keysTakeTheirRoute_data();
    void keysTakeTheirRoute();
    void pressAfterAPointerClickIsThatClick_data();
    void pressAfterAPointerClickIsThatClick();
    void saysWhatChanged_data();
    void saysWhatChanged();
    void aPressThatChangesNothingIsOnlySaid_data();
    void aPressThatChangesNothingIsOnlySaid();
};

void TestAccessible::init() {
    // The script fixes two problems in a row: 13,57 × 3, which the tests start with and whose
    // right answer is 40,71, and 10 × 3,25, which "Далее" brings up. Changing a number here
    // changes the expected texts throughout the tests.
    form_ =
        std::make_unique<TForm1>(std::make_unique<ScriptedRandom>(std::vector{13, 57, 2, 0, 3, 25, 9, 1}));
    form_->setWindowTitle(forms::Application->Title());
    form_->DoCreate();
    window_ = QAccessible::queryAccessibleInterface(form_.get());
    // When a check fails in init, Qt Test skips the test function, so the tests use window_
    // without checking it again.
    QVERIFY(window_ != nullptr);
}

void TestAccessible::cleanup() {
    // Both this switch and the double-click interval belong to the whole process, not to the form,
    // so they would leak into the next row if left as a test set them. Accessibility goes off
    // while the form still exists to react to it.
    QAccessible::setActive(false);
    // A negative value drops the override, and Qt goes back to the platform's own interval.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(-1);
    form_.reset();
}

void TestAccessible::windowIsNamedByItsHeading() {
    QCOMPARE(window_->role(), QAccessible::Window);
    // The heading is drawn as two labels, "Умножение десятичных дробей" and "на натуральное
    // число"; the window's name is both, joined by a space.
    QCOMPARE(window_->text(QAccessible::Name),
             QStringLiteral("Умножение десятичных дробей на натуральное число"));
    // The taskbar keeps the application's title.
    QCOMPARE(form_->windowTitle(), forms::Application->Title());
}

// Row by row, left to right; the picture, the frame, the collapsed help panel and the problem
// line's other parts are not there. The verdict is there but empty and invisible until it is given.
void TestAccessible::controlsInReadingOrderWithoutDecoration() {
    // The positions matter beyond this test: other tests take the problem line as child 2, and
    // below the verdict is child 4 and the status bar child 20. A control added or moved before
    // them shifts these numbers.
    const QList<Node> expected{
        {"label", "Умножение десятичных дробей"},
        {"label", "на натуральное число"},
        {"label", "13,57 умножить на 3 равно"},
        {"button", "Проверка"},
        {"label", ""},
        {"button", "Далее"},
        {"label", "выбор ответа"},
        {"button", "7"},
        {"button", "8"},
        {"button", "9"},
        {"button", "4"},
        {"button", "5"},
        {"button", "6"},
        {"button", "1"},
        {"button", "2"},
        {"button", "3"},
        {"button", "0"},
        {"button", ","},
        {"button", "BSpase"},
        {"button", "Выход"},
        {"status bar", ""},
    };
    QCOMPARE(Children(window_), expected);
    QVERIFY(window_->child(4)->state().invisible);
    // The counterpart of the check before it: a label with text must not be reported invisible, or
    // the verdict's state would prove nothing.
    QVERIFY(!window_->child(2)->state().invisible);
    // What is said unasked, as a status bar's notification.
    QAccessibleInterface* status = window_->child(20);
    // The status bar always holds its one notification, even with nothing said; empty text and the
    // invisible state are what mark it as silent.
    QCOMPARE(Children(status), QList<Node>{Node({"notification", ""})});
    QVERIFY(status->child(0)->state().invisible);
}

void TestAccessible::buttonsSayWhatTheyDo_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("check") << "Проверка"
                           << "Проверить ответ";
    QTest::newRow("next") << "Далее"
                          << "Новый пример";
    QTest::newRow("delete keeps its caption as its name") << "BSpase"
                                                          << "Стереть последний знак ответа";
    // The empty string is compared too, so a digit that gains a description fails this row.
    QTest::newRow("a digit needs no description") << "7"
                                                  << "";
}

void TestAccessible::buttonsSayWhatTheyDo() {
    QFETCH(QString, name);
    QFETCH(QString, description);
    QAccessibleInterface* button = ChildNamed(window_, name);
    QVERIFY(button != nullptr);
    QCOMPARE(button->text(QAccessible::Description), description);
}

// A click delivered twice would show in the answer: "7" would become "77". The spoken form reads
// the whole part as one number and the decimals digit by digit, so "40,71" becomes "40 запятая 7
// 1".
void TestAccessible::pressClicksOnce_data() {
    QTest::addColumn<QStringList>("pressed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("spoken");  // the answer as the problem line reads it
    QTest::newRow("digits and comma") << QStringList{"7", ",", "1"} << "7,1"
                                      << ""
                                      << "7 запятая 1";
    QTest::newRow("delete") << QStringList{"4", "0", "BSpase"} << "4"
                            << ""
                            << "4";
    // 13,57 × 3 = 40,71, the one row here whose check gives "верно".
    QTest::newRow("check, right") << QStringList{"4", "0", ",", "7", "1", "Проверка"} << "40,71"
                                  << "верно"
                                  << "40 запятая 7 1";
    QTest::newRow("check, wrong") << QStringList{"4", "0", "Проверка"} << "40"
                                  << "ошибка"
                                  << "40";
}

void TestAccessible::pressClicksOnce() {
    QFETCH(QStringList, pressed);
    QFETCH(QString, answer);
    QFETCH(QString, verdict);
    QFETCH(QString, spoken);
    for (const QString& name : pressed) {
        Press(name);
        // Without this the loop would go on pressing after a failed Press, and later errors would
        // hide the first one.
        if (QTest::currentTestFailed()) return;
    }
    QCOMPARE(form_->L_otv->Caption(), answer);
    QCOMPARE(form_->L_ver->Caption(), verdict);
    // The problem line's name carries the typed answer after the problem, so one label reads both.
    QCOMPARE(window_->child(2)->text(QAccessible::Name), "13,57 умножить на 3 равно " + spoken);
}

void TestAccessible::openedPanelReadsWithItsText() {
    // Calls the handler directly, since the shape that opens the panel is not among the window's
    // accessible children. The panel joins them only once it is open.
    form_->Shape7MouseDown();
    QAccessibleInterface* panel = ChildNamed(window_, QStringLiteral("справка"));
    QVERIFY(panel != nullptr);
    QCOMPARE(panel->role(), QAccessible::Grouping);
    const QList<Node> inside = Children(panel);
    QCOMPARE(inside.size(), 2);  // the close button's frame is a shape, not read
    // The parentheses around Node keep the macro from splitting its arguments at the commas inside
    // the braces.
    QCOMPARE(inside[0], (Node{"label",
                              "Выбор заданий производится с помощью кнопки \"задание\".\n"
                              "Ввод ответа производится с помощью цифровых кнопок.\n"
                              "Проверить ответ можно с помощью кнопки \"проверка\".\n"
                              "Исправить ответ можно  с помощью кнопки \"<<\".\n"
                              "Ссылка \"ЖЮ\" отправляет нас на сайт \"Мелисота\"."}));
    QCOMPARE(inside[1], (Node{"label", "закрыть"}));
}

// No control takes the focus and no key but Esc does anything, until assistive technology is
// active; then all fifteen buttons take it, the first being "7"; and again none once it is not.
void TestAccessible::keyboardOnlyWhileActive() {
    const QList<forms::TSpeedButton*> buttons = form_->findChildren<forms::TSpeedButton*>();
    QCOMPARE(buttons.size(), 15);
    const auto focusPolicies = [&] {
        // A set collapses equal values, so comparing it with a one-element set proves that all the
        // buttons share that policy.
        QSet<int> policies;
        for (auto* button : buttons) policies << button->focusPolicy();
        return policies;
    };
    QCOMPARE(focusPolicies(), QSet<int>{Qt::NoFocus});

    QVERIFY(StartActive());
    // TabFocus rather than StrongFocus: the keyboard can bring the focus to a button, a mouse
    // click does not.
    QCOMPARE(focusPolicies(), QSet<int>{Qt::TabFocus});
    QCOMPARE(ChildNamed(window_, "7")->actionInterface()->actionNames().value(0),
             QAccessibleActionInterface::pressAction());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(Focused(), QStringLiteral("8"));

    QAccessible::setActive(false);
    QCOMPARE(focusPolicies(), QSet<int>{Qt::NoFocus});
    // With the policy withdrawn the focus must not stay on a button, or Space would still press
    // it. It rests on the form, which also gives the keys sent below a valid target.
    QCOMPARE(QApplication::focusWidget(), form_.get());
    // With accessibility on, each of these would do something: type a digit, move the focus, press
    // the focused button or check the answer. The empty captions below show that none did.
    for (const auto key : {Qt::Key_5, Qt::Key_Tab, Qt::Key_Right, Qt::Key_Space, Qt::Key_Return}) {
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    QCOMPARE(Focused(), QStringLiteral("(no button)"));
    QCOMPARE(form_->L_otv->Caption(), QString());
    QCOMPARE(form_->L_ver->Caption(), QString());

    // Back on: the form is active already, and the focus goes to the first button.
    QAccessible::setActive(true);
    QVERIFY2(QTest::qWaitFor([] { return Focused() == QLatin1String("7"); }),
             qPrintable(Focused() + QStringLiteral(" has the focus, not 7")));
}

void TestAccessible::focusIsVisible() {
    // Taken before accessibility is on, so that a focus mark exposed as an extra child would make
    // the later list differ.
    const QList<Node> controls = Children(window_);
    QVERIFY(StartActive());
    forms::TSpeedButton* seven = Button("7");
    // The same button is pictured with the focus and again after Tab has moved it to "8"; the
    // focus is then the difference between the two pictures, which must not be equal.
    const QImage focused = seven->grab().toImage();
    QTest::keyClick(seven, Qt::Key_Tab);
    QCOMPARE(Focused(), QStringLiteral("8"));
    QVERIFY(seven->grab().toImage() != focused);
    // What marks the focus around the button is no control of the window to read.
    QCOMPARE(Children(window_), controls);
}

void TestAccessible::tabGoesThroughTheButtonsInReadingOrder_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("visited");
    // The focus starts on "7" and a name is noted after each key, so the list begins with "8". Its
    // sixteen steps visit all fifteen buttons and go one past the wrap. Tab starts at the keypad,
    // so "Проверка" and "Далее" come after "Выход" although they are read first.
    const QStringList forward = QString("8 9 4 5 6 1 2 3 0 , BSpase Выход Проверка Далее 7 8").split(' ');
    QStringList backward = QString("Далее Проверка Выход BSpase , 0 3 2 1 6 5 4 9 8 7 Далее").split(' ');
    QTest::newRow("Tab, wrapping") << int(Qt::Key_Tab) << forward;
    QTest::newRow("Shift+Tab, wrapping") << int(Qt::Key_Backtab) << backward;
}

void TestAccessible::tabGoesThroughTheButtonsInReadingOrder() {
    QFETCH(int, key);
    QFETCH(QStringList, visited);
    QVERIFY(StartActive());
    QStringList seen;
    for (qsizetype i = 0; i < visited.size(); ++i) {
        // Shift+Tab reaches a widget as Key_Backtab with Shift held, not as Key_Tab, so the
        // backward row sends that pair.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                        key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        seen << Focused();
    }
    QCOMPARE(seen, visited);
}

void TestAccessible::arrowsMoveToTheNearestButton_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("moves");  // where Left, Right, Up and Down lead; "-": nowhere
    // The keypad's outline and the three commands around it.
    const QList<QPair<QString, QString>> table{
        {"Проверка", "- Далее - 7"},
        {"Далее", "Проверка - - 9"},
        {"7", "- 8 Проверка 4"},
        {"8", "7 9 Проверка 5"},
        {"9", "8 - Проверка 6"},
        {"4", "- 5 7 1"},
        {"6", "5 - 9 3"},
        {"1", "- 2 4 0"},
        {"3", "2 - 6 BSpase"},
        {"0", "- , 1 -"},
        {",", "0 BSpase 2 -"},
        {"BSpase", ", Выход 3 -"},
        {"Выход", "BSpase - 3 -"},
    };
    // Row "1" reads "- 2 4 0": Left leads nowhere, Right to 2, Up to 4, Down to 0. Moves need not
    // be reversible: Up from "8" leads to "Проверка", but Down from there leads to "7".
    for (const auto& [from, moves] : table) QTest::addRow("from %s", qPrintable(from)) << from << moves;
}

void TestAccessible::arrowsMoveToTheNearestButton() {
    QFETCH(QString, from);
    QFETCH(QString, moves);
    QVERIFY(StartActive());
    const QStringList expected = moves.split(' ');
    QStringList seen;
    for (const auto key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
        // The focus is put back before each key, so the four moves are measured from the same
        // button and not one from another.
        Button(from)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), key);
        // Focus that stayed where it was is noted as "-", matching the table's sign for nowhere.
        seen << (Focused() == from ? QStringLiteral("-") : Focused());
    }
    QCOMPARE(seen, expected);
    QCOMPARE(form_->L_otv->Caption(), QString());
}

// The same keys without the keypad modifier would move: from "7" Right leads to "8" and Down to
// "4". With it the focus must stay, so the reader can use these keys for its own commands.
void TestAccessible::keypadArrowsAreLeftToTheReader() {
    QVERIFY(StartActive());
    for (const auto key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::KeypadModifier);
        QCOMPARE(Focused(), QStringLiteral("7"));
    }
    QCOMPARE(form_->L_otv->Caption(), QString());
}

// As after an activation, before the focus has come to a button.
void TestAccessible::arrowWithNoFocusedButtonGoesToTheFirst() {
    QVERIFY(StartActive());
    for (const auto key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
        // Each key moves the focus to "7", so it has to be taken back to the form before the next
        // one.
        form_->setFocus(Qt::OtherFocusReason);
        QCOMPARE(Focused(), QStringLiteral("(no button)"));
        QTest::keyClick(form_.get(), key);
        QCOMPARE(Focused(), QStringLiteral("7"));
    }
    QCOMPARE(form_->L_otv->Caption(), QString());
}

void TestAccessible::keysPressTheirButtons_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<QString>("answer");  // typed first: "4"
    QTest::addColumn<QString>("verdict");
    const int none = Qt::NoModifier;
    // Each of the ten digits presses its own button, from either keyboard: the button's digit is
    // the one the answer gains.
    for (int digit = 0; digit <= 9; ++digit) {
        const QString text = QString::number(digit);
        // Qt's digit key codes are consecutive, so Key_0 + 7 is Key_7. With "4" typed beforehand,
        // this row expects "47".
        QTest::addRow("digit %d", digit)
            << int(Qt::Key_0) + digit << text << none << false << "4" + text << "";
        QTest::addRow("keypad digit %d", digit)
            << int(Qt::Key_0) + digit << text << int(Qt::KeypadModifier) << false << "4" + text << "";
    }
    QTest::newRow("comma") << int(Qt::Key_Comma) << "," << none << false << "4,"
                           << "";
    // A full stop types the decimal comma, for layouts whose decimal key gives a point.
    QTest::newRow("full stop") << int(Qt::Key_Period) << "." << none << false << "4,"
                               << "";
    QTest::newRow("keypad decimal, Russian layout")
        << int(Qt::Key_Comma) << "," << int(Qt::KeypadModifier) << false << "4,"
        << "";
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << "\b" << none << false << ""
                               << "";
    // Enter presses "Проверка": the answer stays "4", which is not 40,71, so the verdict is
    // "ошибка".
    QTest::newRow("Enter") << int(Qt::Key_Return) << "\r" << none << false << "4"
                           << "ошибка";
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << "\r" << int(Qt::KeypadModifier) << false << "4"
                                  << "ошибка";
    // Space acts on the focused button, unlike the digit keys, which press their own button
    // wherever the focus is.
    QTest::newRow("Space: the focused 7") << int(Qt::Key_Space) << " " << none << false << "47"
                                          << "";
    // An auto-repeated press is ignored, so the "4" typed before stays alone; a key held down too
    // long does not fill the answer.
    QTest::newRow("held digit: one press only") << int(Qt::Key_7) << "7" << none << true << "4"
                                                << "";
    QTest::newRow("Ctrl+digit") << int(Qt::Key_7) << "7" << int(Qt::ControlModifier) << false << "4"
                                << "";
    QTest::newRow("letter") << int(Qt::Key_Q) << "q" << none << false << "4"
                            << "";
    // 0x416 is the Unicode code of "Ж"; Qt uses a letter's code as its key code when it has no
    // named constant for it.
    QTest::newRow("Cyrillic letter") << 0x416 << "ж" << none << false << "4"
                                     << "";
}

void TestAccessible::keysPressTheirButtons() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(bool, autoRepeat);
    QFETCH(QString, answer);
    QFETCH(QString, verdict);
    QVERIFY(StartActive());
    // Gives Backspace something to delete and Enter something to check, and lets the ignored keys
    // show that they left the answer alone.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_4);
    QCOMPARE(form_->L_otv->Caption(), QStringLiteral("4"));
    // Built by hand because the event needs an auto-repeat flag, which QTest::keyClick does not
    // offer. The release is sent as well, since a Qt button pressed with Space clicks on release.
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text, autoRepeat);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers), text, autoRepeat);
    QApplication::sendEvent(QApplication::focusWidget(), &press);
    QApplication::sendEvent(QApplication::focusWidget(), &release);
    QCOMPARE(form_->L_otv->Caption(), answer);
    QCOMPARE(form_->L_ver->Caption(), verdict);
    // Pressing a button by its key does not take the focus there: it is still where StartActive
    // left it.
    QCOMPARE(Focused(), QStringLiteral("7"));
    QVERIFY(form_->isVisible());
    // Escape is tried after each row's key, so closing the window must work whatever came before.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!form_->isVisible());
}

void TestAccessible::keysTakeTheirRoute_data() {
    // Key events as the window system delivers them, each "press|release scancode time text
    // [keypad] [repeat]" ("-": no text); the route of the last.
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("route");
    // These texts are also read by the test: "as it is" means that Reroute returns null, and the
    // ending "a repeat" means that the replacement must be marked as auto-repeat.
    const QString asItIs = QStringLiteral("as it is");
    const QString round = QStringLiteral("round the reader");
    const QString repeat = QStringLiteral("round the reader, a repeat");
    QTest::newRow("a press") << QStringList{"press 14 100 5"} << asItIs;
    // The pattern of a repeat: a release and a press of the same scan code with the same time,
    // here 760. One event alone does not show it, so the route depends on what came before.
    QTest::newRow("auto-repeat that Qt did not mark")
        << QStringList{"press 14 100 5", "release 14 760 5", "press 14 760 5"} << repeat;
    QTest::newRow("auto-repeat that Qt marked")
        << QStringList{"press 14 100 5", "release 14 760 5 repeat", "press 14 760 5 repeat"} << repeat;
    QTest::newRow("its release") << QStringList{"press 14 100 5", "release 14 760 5 repeat"} << repeat;
    QTest::newRow("the last release") << QStringList{"press 14 100 5", "release 14 990 5"} << asItIs;
    // The arrow has no text and its repeat mark is already right, so nothing needs replacing. In
    // the next row the mark is missing, and a replacement supplies it.
    QTest::newRow("held arrow that Qt marked")
        << QStringList{"press 114 100 -", "release 114 760 - repeat", "press 114 760 - repeat"} << asItIs;
    QTest::newRow("held arrow that Qt did not mark")
        << QStringList{"press 114 100 -", "release 114 760 -", "press 114 760 -"} << repeat;
    // A release at 760 and a press at 761 are two real presses: the times must be equal, not
    // merely close.
    QTest::newRow("the key pressed again a millisecond on")
        << QStringList{"press 14 100 5", "release 14 760 5", "press 14 761 5"} << asItIs;
    QTest::newRow("another key at the same time")
        << QStringList{"press 14 100 5", "release 14 760 5", "press 15 760 6"} << asItIs;
    // The release and the press of key 14 carry the same time, but another press came between
    // them, so they no longer make a repeat.
    QTest::newRow("a press between the release and the press")
        << QStringList{"release 14 760 5", "press 15 760 6", "press 14 760 5"} << asItIs;
    // A digit or decimal sign from the keypad goes round the reader on its very first press; it
    // need not be held.
    QTest::newRow("keypad digit, Num Lock on") << QStringList{"press 87 100 1 keypad"} << round;
    QTest::newRow("keypad digit's release")
        << QStringList{"press 87 100 1 keypad", "release 87 180 1 keypad"} << round;
    QTest::newRow("keypad decimal, Num Lock on") << QStringList{"press 91 100 . keypad"} << round;
    QTest::newRow("keypad decimal, Russian layout") << QStringList{"press 91 100 , keypad"} << round;
    QTest::newRow("keypad digit held")
        << QStringList{"press 87 100 1 keypad", "release 87 760 1 keypad", "press 87 760 1 keypad"} << repeat;
    // With no text the key is a navigation key, and it is left alone. The rows for Enter and plus
    // show that having text is not enough either: it must be a digit or a decimal sign.
    QTest::newRow("keypad 1, Num Lock off (End)") << QStringList{"press 87 100 - keypad"} << asItIs;
    QTest::newRow("keypad Enter") << QStringList{"press 104 100 \r keypad"} << asItIs;
    QTest::newRow("keypad plus") << QStringList{"press 86 100 + keypad"} << asItIs;
    QTest::newRow("main digit") << QStringList{"press 10 100 1"} << asItIs;
}

void TestAccessible::keysTakeTheirRoute() {
    QFETCH(QStringList, events);
    QFETCH(QString, route);
    // One object serves the whole row, since it has to remember the earlier events; a new one for
    // each row keeps the rows independent.
    forms::TKeyRoute keys;
    std::unique_ptr<QKeyEvent> last;
    std::unique_ptr<QKeyEvent> delivered;
    for (const QString& line : events) {
        const QStringList part = line.split(QLatin1Char(' '));
        const QString text = part[3] == QStringLiteral("-") ? QString() : part[3];
        const auto modifiers = part.contains(QStringLiteral("keypad")) ? Qt::KeypadModifier : Qt::NoModifier;
        // Every event uses Key_5, whatever its text, so the rows are told apart by scan code,
        // time, text and flags. The native modifiers are not zero, so a replacement that dropped
        // them would fail the comparison below.
        last = std::make_unique<QKeyEvent>(
            part[0] == QStringLiteral("press") ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_5, modifiers,
            part[1].toUInt(), 0, 0x10, text, part.contains(QStringLiteral("repeat")));
        // Qt 5 keeps the time in an unsigned long, 32 bits on 32-bit Windows.
        last->setTimestamp(static_cast<decltype(last->timestamp())>(part[2].toULongLong()));
        // Every event passes through Reroute to build up its memory, but each result replaces the
        // one before, and only the last is checked.
        delivered = keys.Reroute(*last);
    }
    if (route == QStringLiteral("as it is")) {
        QVERIFY(delivered == nullptr);
        return;
    }
    QVERIFY(delivered != nullptr);
    // A rerouted event keeps a repeat mark it already had and gains one on the rows that ask for
    // it. A plain first press of a keypad digit must come out unmarked.
    QCOMPARE(delivered->isAutoRepeat(), route.endsWith(QStringLiteral("a repeat")) || last->isAutoRepeat());
    QCOMPARE(delivered->type(), last->type());
    QCOMPARE(delivered->key(), last->key());
    QCOMPARE(delivered->text(), last->text());
    QCOMPARE(delivered->modifiers(), last->modifiers());
    QCOMPARE(delivered->nativeScanCode(), last->nativeScanCode());
    QCOMPARE(delivered->nativeModifiers(), last->nativeModifiers());
    QCOMPARE(delivered->timestamp(), last->timestamp());
    QVERIFY(!delivered->spontaneous());
}

void TestAccessible::pressAfterAPointerClickIsThatClick_data() {
    QTest::addColumn<QStringList>("steps");  // "click N" with the pointer, "press N" by the Press action
    QTest::addColumn<int>("interval");       // the desktop's double-click interval, ms
    QTest::addColumn<QString>("answer");
    // A minute, so that even a slow run stays within the interval; the row with 0 leaves no time
    // in which a press could belong to the click.
    const int long_ = 60'000;
    QTest::newRow("click, press within the interval") << QStringList{"click 7", "press 7"} << long_ << "7";
    QTest::newRow("click, press after the interval") << QStringList{"click 7", "press 7"} << 0 << "77";
    QTest::newRow("two clicks") << QStringList{"click 7", "click 7"} << long_ << "77";
    // The two clicks type "77" and the press adds nothing, as it is taken for the second click.
    QTest::newRow("two clicks, press") << QStringList{"click 7", "click 7", "press 7"} << long_ << "77";
    // One click absorbs one press: the first press is taken for the click, the second types
    // another "7".
    QTest::newRow("click, two presses") << QStringList{"click 7", "press 7", "press 7"} << long_ << "77";
    // The order counts: a press that comes first is a click of its own, and so is the pointer
    // click after it.
    QTest::newRow("press, click") << QStringList{"press 7", "click 7"} << long_ << "77";
    QTest::newRow("click, press on another button") << QStringList{"click 8", "press 7"} << long_ << "87";
}

void TestAccessible::pressAfterAPointerClickIsThatClick() {
    QFETCH(QStringList, steps);
    QFETCH(int, interval);
    QFETCH(QString, answer);
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(interval);
    for (const QString& step : steps) {
        // Everything after the first space, so "click 7" gives "7".
        const QString name = step.section(' ', 1);
        if (step.startsWith("click")) {
            QTest::mouseClick(Button(name), Qt::LeftButton);
        } else {
            Press(name);
        }
        if (QTest::currentTestFailed()) return;
    }
    QCOMPARE(form_->L_otv->Caption(), answer);
}

// After a keypad button the answer as it now stands, after a check the verdict, after "Далее" the
// new problem; the line itself reads in full.
void TestAccessible::saysWhatChanged_data() {
    QTest::addColumn<QStringList>("pressed");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("line");
    // There is no space at the end: an empty answer adds nothing to the line, not even a
    // separator.
    const QString problem = QStringLiteral("13,57 умножить на 3 равно");
    QTest::newRow("digit") << QStringList{"4"} << "4" << problem + " 4";
    QTest::newRow("comma") << QStringList{"4", "0", ","} << "40 запятая" << problem + " 40 запятая";
    // The second comma is refused: the answer stays "4,0", and the reason is said instead of the
    // answer.
    QTest::newRow("a second comma") << QStringList{"4", ",", "0", ","} << "запятая уже есть"
                                    << problem + " 4 запятая 0";
    QTest::newRow("a comma first") << QStringList{","} << "сначала цифра" << problem;
    QTest::newRow("delete with nothing typed") << QStringList{"BSpase"} << "ответ пуст" << problem;
    QTest::newRow("delete") << QStringList{"4", "0", "BSpase"} << "4" << problem + " 4";
    // Deleting the last character and deleting from an empty answer leave the same empty line, but
    // are said differently, so the listener knows whether anything was removed.
    QTest::newRow("delete the last") << QStringList{"4", "BSpase"} << "ответ стёрт" << problem;
    QTest::newRow("wrong check") << QStringList{"4", "Проверка"} << "ошибка" << problem + " 4";
    QTest::newRow("right check") << QStringList{"4", "0", ",", "7", "1", "Проверка"} << "верно"
                                 << problem + " 40 запятая 7 1";
    // A digit after a check continues the old answer, "4" becoming "40", and the answer is said,
    // not the earlier verdict.
    QTest::newRow("digit after a check") << QStringList{"4", "Проверка", "0"} << "40" << problem + " 40";
    QTest::newRow("next") << QStringList{"4", "Проверка", "Далее"} << "10 умножить на 3,25 равно"
                          << "10 умножить на 3,25 равно";
}

void TestAccessible::saysWhatChanged() {
    QFETCH(QStringList, pressed);
    QFETCH(QString, said);
    QFETCH(QString, line);
    QVERIFY(StartActive());
    for (const QString& name : pressed) {
        Press(name);
        if (QTest::currentTestFailed()) return;
    }
    // The announcer holds its latest text, so this is what the last press of the row said.
    QCOMPARE(form_->Announcer->Text(), said);
    QCOMPARE(window_->child(2)->text(QAccessible::Name), line);
}

// The words go to the reader alone: the answer, the verdict and every pixel of the window stay as
// they were, a verdict on screen included.
void TestAccessible::aPressThatChangesNothingIsOnlySaid_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QString>("said");
    // Each row ends its preparation with a wrong check, so that a verdict is on screen. An empty
    // answer counts as wrong too, as the next two rows rely on.
    QTest::newRow("a second comma") << QStringList{"4", ",", "Проверка"} << ","
                                    << "запятая уже есть";
    QTest::newRow("a comma first") << QStringList{"Проверка"} << ","
                                   << "сначала цифра";
    QTest::newRow("delete with nothing typed") << QStringList{"Проверка"} << "BSpase"
                                               << "ответ пуст";
}

void TestAccessible::aPressThatChangesNothingIsOnlySaid() {
    QFETCH(QStringList, before);
    QFETCH(QString, pressed);
    QFETCH(QString, said);
    QVERIFY(StartActive());
    for (const QString& name : before) {
        Press(name);
        if (QTest::currentTestFailed()) return;
    }
    const QString answer = form_->L_otv->Caption();
    // Confirms the starting state: without a verdict showing, a press that cleared it would go
    // unnoticed.
    QCOMPARE(form_->L_ver->Caption(), QStringLiteral("ошибка"));
    // The focus is on the button before the picture is taken, as a press may take it there.
    ChildNamed(window_, pressed)->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    QCoreApplication::processEvents();
    // The whole window is pictured, so any visible trace of the press is caught. Press returns
    // with the button up again, so the second picture does not show it held down.
    const QImage shown = form_->grab().toImage();
    Press(pressed);
    QCOMPARE(form_->Announcer->Text(), said);
    QCOMPARE(form_->L_otv->Caption(), answer);
    QCOMPARE(form_->L_ver->Caption(), QStringLiteral("ошибка"));
    QVERIFY(form_->grab().toImage() == shown);
}

int main(int argc, char** argv) {
    // The application object must exist before any widget, and init reads its title for the form.
    forms::TApplication application(argc, argv);
    // Done before the first form is made, so the interfaces that init asks for are already the
    // program's own.
    forms::InstallAccessibility();
    // The Escape test closes its form in every row; that must not make the application quit while
    // other tests still need its event loop.
    QApplication::setQuitOnLastWindowClosed(false);
    TestAccessible test;
    // The result is the number of failures, so the process exits with zero only when every test
    // passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accessible.moc"

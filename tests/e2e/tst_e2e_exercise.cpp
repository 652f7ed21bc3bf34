// The trainer's window in this process on a private X server. Input reaches it only as real pointer
// and keyboard events through the server; the test reads the labels' texts and the screen. Besides
// QtTest's own arguments it takes --screen WxH and --scale F (see WindowSession.h).
#include <X11/keysym.h>

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>
#include <optional>

#include "DecimalProduct.h"
#include "Unit1/Unit1.h"
#include "WindowSession.h"
#include "XSession.h"
#include "forms/Application.h"

using e2e::WaitUntil;

namespace {

constexpr QRect kVerdictBox{128, 188, 137, 36};
const QRgb kGreen = qRgb(0, 128, 0);
const QRgb kRed = qRgb(255, 0, 0);

int DecimalsOf(const QString& answer) {
    const auto comma = answer.indexOf(QLatin1Char(','));
    return comma < 0 ? 0 : static_cast<int>(answer.size() - comma - 1);
}

// The same form with another value: the last digit changed.
QString WrongAnswer(QString answer) {
    const QChar last = answer.back();
    answer.back() = last == QLatin1Char('9') ? QLatin1Char('8') : QChar(last.unicode() + 1);
    return answer;
}

// Counts the events of one type, and of one key if given, that pass the watched object's filter:
// installed on the application, that is every such event for any object.
class EventSpy : public QObject {
public:
    EventSpy(QObject* watched, QEvent::Type type, int key = 0) : type_(type), key_(key) {
        watched->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_ && (key_ == 0 || static_cast<QKeyEvent*>(event)->key() == key_)) ++count;
        return false;
    }

private:
    QEvent::Type type_;
    int key_;
};

}  // namespace

class E2eExercise : public QObject {
    Q_OBJECT
public:
    explicit E2eExercise(e2e::XSession& x) : x_(x) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void typedAnswerFollowsProblem();
    void doubleClickEntersDigitTwice();
    void pressMovedOff_data();
    void pressMovedOff();
    void keyboardEntersNothing_data();
    void keyboardEntersNothing();
    void checksTypedAnswer_data();
    void checksTypedAnswer();
    void everyButtonOnTheScreenDoesItsJob();
    // Last: it closes the window.
    void exitCloses();

private:
    // A point or area of the window in its own pixels, on the screen.
    QPoint OnScreen(QPoint inWindow) const { return e2e::OnScreen(origin_, inWindow); }
    QPoint OnScreen(const QWidget& control) const {
        return OnScreen(control.mapTo(Form1, control.rect().center()));
    }
    QRect OnScreen(const QRect& inWindow) const {
        return {OnScreen(inWindow.topLeft()), (QSizeF(inWindow.size()) * scale_).toSize()};
    }
    bool WhollyOnScreen(const QWidget& control) const {
        return QRect(QPoint(0, 0), x_.ScreenSize()).contains(OnScreen(control.geometry()));
    }
    QImage Verdict() const { return x_.Grab(OnScreen(kVerdictBox)); }

    // A click with the pointer, returning once the button has handled it: drawn pressed while
    // held, released only after its handler ran.
    [[nodiscard]] bool Click(forms::TSpeedButton& button) { return e2e::ClickButton(x_, origin_, button); }
    [[nodiscard]] bool Type(const QString& answer) { return e2e::TypeAnswer(x_, origin_, answer); }
    // Draws problems until one whose product has that many decimals; returns that product.
    std::optional<QString> ProblemWithDecimals(int decimals);

    e2e::XSession& x_;
    QPoint origin_;
    qreal scale_ = 1;
    QStringList faults_;
};

void E2eExercise::initTestCase() {
    // A fault escaping a handler would otherwise open a modal box and stall every wait below.
    forms::Application->OnException = [this](const QString& message) { faults_ << message; };
    QVERIFY(QTest::qWaitForWindowExposed(Form1, static_cast<int>(e2e::kPatience.count())));
    QVERIFY2(WaitUntil([&] { return !x_.Geometry(Form1->winId()).isNull(); }),
             "the window is not on the server");
    origin_ = x_.Geometry(Form1->winId()).topLeft();
    scale_ = Form1->devicePixelRatioF();
    // The scale asked for, on the server too.
    const qreal asked =
        qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR").toDouble() : 1;
    QCOMPARE(scale_, asked);
    QCOMPARE(x_.Geometry(Form1->winId()).size(), Form1->size() * scale_);
}

void E2eExercise::init() {
    QVERIFY(Click(*Form1->Sbtn_dal));
    QVERIFY(Form1->L_otv->Caption().isEmpty());
}

void E2eExercise::cleanup() {
    const QString faults = faults_.join(QStringLiteral("; "));
    faults_.clear();
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
}

std::optional<QString> E2eExercise::ProblemWithDecimals(int decimals) {
    // A whole product comes up about once in 32 problems; a thousand draws all but never miss it.
    for (int draw = 0; draw < 1000; ++draw) {
        const auto expected = e2e::ExpectedAnswer();
        if (!expected) {
            qWarning("the window shows no problem: «%s» «%s»", qPrintable(Form1->L_pr1->Caption()),
                     qPrintable(Form1->L_pr2->Caption()));
            return std::nullopt;
        }
        if (DecimalsOf(*expected) == decimals) return expected;
        if (!Click(*Form1->Sbtn_dal)) return std::nullopt;
    }
    return std::nullopt;
}

void E2eExercise::typedAnswerFollowsProblem() {
    const QRect before = Form1->L_otv->geometry();
    QVERIFY(Type(QStringLiteral("12,05")));
    QCOMPARE(Form1->L_otv->Caption(), QStringLiteral("12,05"));
    QCOMPARE(Form1->L_otv->x(), Form1->L_pr2->x() + Form1->L_pr2->width());
    QCOMPARE(Form1->L_otv->x(), before.left());

    const QRect box = OnScreen(Form1->L_otv->geometry());
    QVERIFY2(WaitUntil([&] { return e2e::CountDarkPixels(x_.Grab(box)) > 40; }),
             "the answer is not on screen");
    // The dark pixels were the answer's: they go when it is erased.
    for (int i = 0; i < 5; ++i) QVERIFY(Click(*Form1->SB_bs));
    QCOMPARE(Form1->L_otv->Caption(), QString());
    QVERIFY2(WaitUntil([&] { return e2e::CountDarkPixels(x_.Grab(box)) == 0; }),
             "the erased answer stays on screen");
}

void E2eExercise::doubleClickEntersDigitTwice() {
    forms::TSpeedButton& seven = *Form1->SB7;
    EventSpy doubleClicks(&seven, QEvent::MouseButtonDblClick);
    x_.DoubleClick(OnScreen(seven));
    const bool twice = WaitUntil([&] { return Form1->L_otv->Caption() == QStringLiteral("77"); });
    QVERIFY2(twice, qPrintable(QStringLiteral("the answer reads «%1»").arg(Form1->L_otv->Caption())));
    // Two plain clicks would enter 77 as well; this proves the second press came as a double-click.
    QVERIFY(doubleClicks.count > 0);
}

void E2eExercise::pressMovedOff_data() {
    QTest::addColumn<QList<QPoint>>("path");
    QTest::addColumn<QString>("entered");
    const QPoint background(300, 300);
    const QPoint seven = Form1->SB7->geometry().center();
    QTest::newRow("released on the background") << QList<QPoint>{background} << QString();
    QTest::newRow("released on another digit") << QList<QPoint>{Form1->SB8->geometry().center()} << QString();
    QTest::newRow("released outside the window") << QList<QPoint>{QPoint(-60, 260)} << QString();
    QTest::newRow("moved off and back") << QList<QPoint>{background, seven} << QStringLiteral("7");
}

void E2eExercise::pressMovedOff() {
    QFETCH(QList<QPoint>, path);
    QFETCH(QString, entered);
    forms::TSpeedButton& seven = *Form1->SB7;
    x_.MovePointer(OnScreen(seven));
    x_.PressButton();
    QVERIFY2(WaitUntil([&] { return seven.isDown(); }), "the press did not reach the button");
    for (const QPoint& p : path) {
        x_.MovePointer(OnScreen(p));
        const bool over = seven.geometry().contains(p);
        QVERIFY2(WaitUntil([&] { return seven.isDown() == over; }), "the button does not follow the pointer");
    }
    x_.ReleaseButton();
    // Input is handled in order: once a later click has typed its digit, the release has been dealt with.
    QVERIFY(Click(*Form1->SB3));
    QCOMPARE(Form1->L_otv->Caption(), entered + QLatin1Char('3'));
}

void E2eExercise::keyboardEntersNothing_data() {
    QTest::addColumn<uint>("keysym");
    QTest::addColumn<int>("qtKey");
    QTest::newRow("digit") << uint{XK_5} << int{Qt::Key_5};
    QTest::newRow("comma") << uint{XK_comma} << int{Qt::Key_Comma};
    QTest::newRow("Backspace") << uint{XK_BackSpace} << int{Qt::Key_Backspace};
    QTest::newRow("Enter") << uint{XK_Return} << int{Qt::Key_Return};
}

void E2eExercise::keyboardEntersNothing() {
    QFETCH(uint, keysym);
    QFETCH(int, qtKey);
    // Something for Backspace to erase and Enter to check.
    QVERIFY(Type(QStringLiteral("7")));
    // Focus given explicitly, not left to follow the pointer.
    x_.SetInputFocus(Form1->winId());
    QVERIFY2(WaitUntil([] { return Form1->isActiveWindow(); }), "the window did not get the keyboard focus");
    EventSpy keys(qApp, QEvent::KeyPress, qtKey);
    QVERIFY(x_.TapKey(keysym));
    QVERIFY2(WaitUntil([&] { return keys.count > 0; }), "the key never reached the window");
    QCOMPARE(Form1->L_otv->Caption(), QStringLiteral("7"));
    QCOMPARE(Form1->L_ver->Caption(), QString());
}

void E2eExercise::checksTypedAnswer_data() {
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("right");
    for (const auto& [decimals, kind] :
         {std::pair{0, "whole product"}, std::pair{1, "one decimal"}, std::pair{2, "two decimals"}}) {
        QTest::addRow("%s, right answer", kind) << decimals << true;
        QTest::addRow("%s, wrong answer", kind) << decimals << false;
    }
}

void E2eExercise::checksTypedAnswer() {
    QFETCH(int, decimals);
    QFETCH(bool, right);
    const auto expected = ProblemWithDecimals(decimals);
    QVERIFY2(expected, "no problem of that kind came up");
    const QString answer = right ? *expected : WrongAnswer(*expected);
    const QString problem = Form1->L_pr1->Caption() + Form1->Lbl_z->Caption() + Form1->L_pr2->Caption();
    QVERIFY(Type(answer));
    QVERIFY(Click(*Form1->SpeedButton1));

    const QRgb shown = right ? kGreen : kRed;
    const QRgb other = right ? kRed : kGreen;
    const QString what = problem + answer;
    QImage verdict;
    QVERIFY2(WaitUntil([&] {
                 verdict = Verdict();
                 return e2e::CountPixels(verdict, shown) > 0;
             }),
             qPrintable(what + QStringLiteral(": no verdict in the expected colour")));
    // The whole word, not a sliver of it clipped by too small a box.
    const int wordWidth = QFontMetrics(Form1->L_ver->font()).horizontalAdvance(Form1->L_ver->Caption());
    const bool whole = WaitUntil([&] {
        verdict = Verdict();
        return e2e::Extent(verdict, shown).width() >= wordWidth * scale_ * 2 / 3;
    });
    QVERIFY2(whole, qPrintable(QStringLiteral("%1: %2 px of the verdict's %3 visible")
                                   .arg(what)
                                   .arg(e2e::Extent(verdict, shown).width())
                                   .arg(wordWidth * scale_)));
    QCOMPARE(e2e::CountPixels(verdict, other), 0);

    // The next problem starts without a verdict.
    QVERIFY(Click(*Form1->Sbtn_dal));
    QVERIFY2(WaitUntil([&] { return e2e::CountPixels(Verdict(), shown) == 0; }),
             "the verdict stays on screen for the next problem");
}

// Every button that the screen shows whole does what it is there for. On a screen shorter than the
// window, which then stands at the screen's top, the buttons below the screen's edge cannot be
// reached at all; on 640x480 those are the last two rows of the keypad and "Выход".
void E2eExercise::everyButtonOnTheScreenDoesItsJob() {
    QStringList onScreen, offScreen;
    for (const forms::TSpeedButton* button : Form1->findChildren<forms::TSpeedButton*>())
        (WhollyOnScreen(*button) ? onScreen : offScreen) << button->objectName();
    if (x_.ScreenSize() == QSize(640, 480)) {
        QCOMPARE(origin_, QPoint(120, 0));
        offScreen.sort();
        QCOMPARE(offScreen, (QStringList{"SB0", "SB1", "SB2", "SB3", "SB_bs", "SB_zpt", "SpeedButton2"}));
    } else {
        QCOMPARE(offScreen, QStringList());
    }

    const auto shows = [&](const char* name) { return onScreen.contains(QLatin1String(name)); };
    QString answer;
    for (int digit = 0; digit <= 9; ++digit) {
        forms::TSpeedButton& button =
            *Form1->findChild<forms::TSpeedButton*>(QStringLiteral("SB%1").arg(digit));
        if (!WhollyOnScreen(button)) continue;
        QVERIFY(Click(button));
        answer += QString::number(digit);
        QCOMPARE(Form1->L_otv->Caption(), answer);
    }
    if (shows("SB_zpt")) {
        QVERIFY(Click(*Form1->SB_zpt));
        answer += QLatin1Char(',');
        QCOMPARE(Form1->L_otv->Caption(), answer);
    }
    if (shows("SB_bs")) {
        QVERIFY(Click(*Form1->SB_bs));
        answer.chop(1);
        QCOMPARE(Form1->L_otv->Caption(), answer);
    }
    QVERIFY(Click(*Form1->SpeedButton1));
    QVERIFY2(Form1->L_ver->Caption() == QStringLiteral("ошибка") ||
                 Form1->L_ver->Caption() == QStringLiteral("верно"),
             qPrintable(Form1->L_ver->Caption()));
    const QString problem = Form1->L_pr1->Caption() + Form1->L_pr2->Caption();
    // A new problem equals the old one once in about 40 000 draws; then one more click settles it.
    for (int click = 0; click < 3 && Form1->L_pr1->Caption() + Form1->L_pr2->Caption() == problem; ++click)
        QVERIFY(Click(*Form1->Sbtn_dal));
    QVERIFY(Form1->L_pr1->Caption() + Form1->L_pr2->Caption() != problem);
    QCOMPARE(Form1->L_otv->Caption(), QString());
    QCOMPARE(Form1->L_ver->Caption(), QString());
}

// With "Выход" on the screen, by that button; below the screen's edge, Esc still closes.
void E2eExercise::exitCloses() {
    if (WhollyOnScreen(*Form1->SpeedButton2)) {
        QVERIFY(Click(*Form1->SpeedButton2));
    } else {
        x_.SetInputFocus(Form1->winId());
        QVERIFY2(WaitUntil([] { return Form1->isActiveWindow(); }),
                 "the window did not get the keyboard focus");
        QVERIFY(x_.TapKey(XK_Escape));
    }
    QVERIFY2(WaitUntil([] { return !Form1->isVisible(); }), "the window is still open");
}

int main(int argc, char** argv) {
    return e2e::RunWithWindow(argc, argv, [&](e2e::XSession& x) {
        E2eExercise test(x);
        return QTest::qExec(&test, argc, argv);
    });
}

#include "tst_e2e_exercise.moc"

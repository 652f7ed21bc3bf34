// Thousands of random pointer and keyboard inputs on the trainer's window in this process, through a
// private X server, mostly where a pupil's hand goes. All of them derive from one seed, printed at the
// start and in every failure: UMN_SOAK_SEED=<seed> replays the same input (the problems still come
// from the clock), UMN_SOAK_EVENTS=<n> sets about how many X events go in.
#include <X11/keysym.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <array>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>

#include "DecimalProduct.h"
#include "Unit1/Unit1.h"
#include "WindowSession.h"
#include "XSession.h"
#include "forms/Application.h"

using e2e::WaitUntil;

#if defined(__SANITIZE_ADDRESS__)
#define UMN_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UMN_SOAK_ASAN 1
#endif
#endif

namespace {

constexpr int kDefaultEvents = 3000;
// The least time between two X events, with the event loop running: no hand is faster, and it
// gives the window time to handle and draw one input before the next comes.
constexpr int kPaceMs = 6;
// Allocator slack and Qt's caches settle well below this; a leak of a few KiB per input would not.
constexpr qint64 kRssGrowthLimitKiB = 4 * 1024;

constexpr QRect kWindowArea{0, 0, 393, 612};
constexpr QRect kProblemFrame{16, 120, 361, 55};
constexpr QRect kVerdictBox{128, 188, 137, 36};
const QRgb kGreen = qRgb(0, 128, 0);
const QRgb kRed = qRgb(255, 0, 0);

// Everything the soak types: Escape, which closes the window, never.
constexpr e2e::XKeySym kKeys[] = {
    XK_0,   XK_1,         XK_2,         XK_3,      XK_4,      XK_5,     XK_6,     XK_7,     XK_8,
    XK_9,   XK_comma,     XK_comma,     XK_comma,  XK_period, XK_minus, XK_space, XK_space, XK_Tab,
    XK_Tab, XK_BackSpace, XK_BackSpace, XK_Return, XK_Return, XK_a,     XK_b,     XK_c,     XK_e,
    XK_k,   XK_m,         XK_o,         XK_p,      XK_q,      XK_s,     XK_x,     XK_y,     XK_z};

QString KeyName(e2e::XKeySym keysym) {
    if (keysym > 0x20 && keysym < 0x7f) return QString(QChar(char16_t(keysym)));
    switch (keysym) {
        case XK_space:
            return QStringLiteral("space");
        case XK_Tab:
            return QStringLiteral("Tab");
        case XK_BackSpace:
            return QStringLiteral("BackSpace");
        case XK_Return:
            return QStringLiteral("Return");
        default:
            return QString::number(keysym, 16);
    }
}

std::optional<quint32> Seed() {
    const QByteArray given = qgetenv("UMN_SOAK_SEED");
    if (given.isEmpty()) {
        const auto now = std::chrono::system_clock::now().time_since_epoch().count();
        return static_cast<quint32>(static_cast<quint64>(now) ^ (static_cast<quint64>(now) >> 32));
    }
    bool ok = false;
    const quint32 seed = given.toUInt(&ok);
    if (!ok) return std::nullopt;
    return seed;
}

int EventCount() {
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("UMN_SOAK_EVENTS", &ok);
    return ok && count > 0 ? count : kDefaultEvents;
}

// VmRSS of this process; -1 if it cannot be read.
qint64 ResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("VmRSS:")) continue;
        bool ok = false;
        const qint64 kib = line.mid(6).trimmed().split(' ').front().toLongLong(&ok);
        return ok ? kib : -1;
    }
    return -1;
}

// The names of those drawn pressed.
QString Down(const QList<forms::TSpeedButton*>& buttons) {
    QStringList down;
    for (const auto* button : buttons) {
        if (button->isDown()) down << button->objectName();
    }
    return down.join(QStringLiteral(", "));
}

// Sees every input event the server delivers to the window before the window handles it: counts
// them, and has the state looked at in between, when at most one event has been handled since the
// last look however far the window lags behind the input.
class InputWatch : public QObject {
public:
    InputWatch(QObject* window, std::function<void()> look) : look_(std::move(look)) {
        window->installEventFilter(this);
    }
    int presses = 0, doubleClicks = 0, releases = 0, keys = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                ++presses;
                break;
            case QEvent::MouseButtonDblClick:
                ++doubleClicks;
                break;
            case QEvent::MouseButtonRelease:
                ++releases;
                break;
            case QEvent::KeyPress:
                ++keys;
                break;
            case QEvent::KeyRelease:
                break;
            default:
                return false;
        }
        look_();
        return false;
    }

private:
    std::function<void()> look_;
};

}  // namespace

class E2eSoak : public QObject {
    Q_OBJECT
public:
    explicit E2eSoak(e2e::XSession& x) : x_(x) {}

private slots:
    void initTestCase();
    void cleanup();

    void randomInput();
    void memoryStaysFlat();
    void exerciseStillWorks();
    // Qt alone would lose this left release, and leave the button drawn pressed.
    void leftClickWhileButtonHeldFromOutside();

private:
    QPoint OnScreen(QPoint inWindow) const { return origin_ + inWindow; }
    QPoint OnScreen(const QWidget& control) const {
        return origin_ + control.mapTo(Form1, control.rect().center());
    }

    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool OneIn(int n) { return Uniform(1, n) == 1; }
    QPoint Inside(const QRect& area) {
        return {Uniform(area.left(), area.right()), Uniform(area.top(), area.bottom())};
    }
    e2e::XKeySym AnyKey() { return kKeys[Uniform(0, int(std::size(kKeys)) - 1)]; }
    // A point where any input may end: never on "Выход", whose click would close the window.
    QPoint Anywhere();
    QPoint Somewhere();
    QRect ExitArea() const { return Form1->SpeedButton2->geometry().adjusted(-2, -2, 2, 2); }
    QString Describe(QPoint inWindow) const;

    // Each X event is followed by at least kPaceMs with the event loop running.
    void Pause();
    void Move(QPoint inWindow);
    void Press(int button);
    void Release(int button);
    void Tap(e2e::XKeySym keysym);
    // One random gesture; returns what it did, for the failure message.
    QString Gesture();

    // What is wrong with the window now, or empty. Faults are told of once.
    QString Broken();
    // Keeps the first thing found wrong.
    void Look() {
        if (broken_.isEmpty()) broken_ = Broken();
    }
    // Unless the window is this process's one window on the server, what is there instead.
    QString WindowsOnServer() const;
    QString Why(const QString& what) const;

    // A click with the pointer, returning once the button has handled it: drawn pressed while
    // held, released only after its handler ran.
    [[nodiscard]] bool Click(forms::TSpeedButton& button) {
        return e2e::ClickButton(x_, origin_, button, kPaceMs);
    }
    [[nodiscard]] bool Type(const QString& answer) { return e2e::TypeAnswer(x_, origin_, answer, kPaceMs); }

    e2e::XSession& x_;
    QPoint origin_;
    QStringList faults_;
    quint32 seed_ = 0;
    std::mt19937 random_;
    std::deque<QString> recent_;
    // The problem and answer that the verdict on screen was first seen with.
    QString judged_;
    QString broken_;
    int events_ = 0;
    qint64 rssAtStart_ = -1;
};

void E2eSoak::initTestCase() {
    const auto seed = Seed();
    QVERIFY2(seed, "UMN_SOAK_SEED is not an unsigned 32-bit number");
    seed_ = *seed;
    random_.seed(seed_);
    qInfo("soak seed %u: rerun with UMN_SOAK_SEED=%u", seed_, seed_);

    // A fault escaping a handler would otherwise open a modal box and stall every wait below.
    forms::Application->OnException = [this](const QString& message) { faults_ << message; };
    QVERIFY(QTest::qWaitForWindowExposed(Form1, static_cast<int>(e2e::kPatience.count())));
    QVERIFY2(WaitUntil([&] { return !x_.Geometry(Form1->winId()).isNull(); }),
             qPrintable(Why(QStringLiteral("the window is not on the server"))));
    origin_ = x_.Geometry(Form1->winId()).topLeft();
    // Keys go to the window wherever the pointer is; there is no window manager to give it focus.
    x_.SetInputFocus(Form1->winId());
    QVERIFY2(WaitUntil([] { return Form1->isActiveWindow(); }),
             qPrintable(Why(QStringLiteral("the window did not get the keyboard focus"))));
    rssAtStart_ = ResidentKiB();
}

void E2eSoak::cleanup() {
    x_.ReleaseAll();
    const QString faults = faults_.join(QStringLiteral("; "));
    faults_.clear();
    QVERIFY2(faults.isEmpty(), qPrintable(Why(faults)));
}

QString E2eSoak::Why(const QString& what) const {
    QString message = QStringLiteral("%1 [seed %2").arg(what).arg(seed_);
    if (!recent_.empty()) {
        QStringList last(recent_.begin(), recent_.end());
        message += QStringLiteral("; last gestures: ") + last.join(QStringLiteral(" | "));
    }
    return message + QLatin1Char(']');
}

QPoint E2eSoak::Somewhere() {
    const int pick = Uniform(1, 100);
    if (pick <= 40) {
        static constexpr std::array kKeypad{"SB0", "SB1", "SB2", "SB3", "SB4",    "SB5",
                                            "SB6", "SB7", "SB8", "SB9", "SB_zpt", "SB_bs"};
        const char* name = kKeypad[static_cast<std::size_t>(Uniform(0, int(kKeypad.size()) - 1))];
        return Inside(Form1->findChild<forms::TSpeedButton*>(QLatin1String(name))->geometry());
    }
    if (pick <= 50) return Inside(Form1->SpeedButton1->geometry());
    if (pick <= 60) return Inside(Form1->Sbtn_dal->geometry());
    if (pick <= 66) return Inside(kProblemFrame);
    if (pick <= 72) {
        const std::array<forms::TLabel*, 4> line{Form1->L_pr1, Form1->Lbl_z, Form1->L_pr2, Form1->L_otv};
        return Inside(line[static_cast<std::size_t>(Uniform(0, 3))]->geometry());
    }
    if (pick <= 92) return Inside(kWindowArea);
    // Off the window, still on the 1024x768 screen.
    QPoint p;
    do {
        p = QPoint(Uniform(-origin_.x(), 1023 - origin_.x()), Uniform(-origin_.y(), 767 - origin_.y()));
    } while (kWindowArea.contains(p));
    return p;
}

QPoint E2eSoak::Anywhere() {
    QPoint p;
    do p = Somewhere();
    while (ExitArea().contains(p));
    return p;
}

QString E2eSoak::Describe(QPoint inWindow) const {
    QString where = QStringLiteral("(%1,%2)").arg(inWindow.x()).arg(inWindow.y());
    if (!kWindowArea.contains(inWindow)) return where + QStringLiteral(" off");
    const QWidget* under = Form1->childAt(inWindow);
    return under != nullptr ? where + QLatin1Char(' ') + under->objectName() : where;
}

void E2eSoak::Pause() {
    ++events_;
    // Now and then a longer gap, so that not every second click is a double-click.
    QTest::qWait(OneIn(25) ? Uniform(20, 80) : kPaceMs + Uniform(0, 2));
}

void E2eSoak::Move(QPoint inWindow) {
    x_.MovePointer(OnScreen(inWindow));
    Pause();
}

void E2eSoak::Press(int button) {
    x_.PressButton(button);
    Pause();
}

void E2eSoak::Release(int button) {
    x_.ReleaseButton(button);
    Pause();
}

void E2eSoak::Tap(e2e::XKeySym keysym) {
    if (x_.PressKey(keysym)) Pause();
    if (x_.ReleaseKey(keysym)) Pause();
}

QString E2eSoak::Gesture() {
    const int pick = Uniform(1, 100);
    if (pick <= 30) {
        const QPoint p = Anywhere();
        Move(p);
        Press(1);
        Release(1);
        return QStringLiteral("click ") + Describe(p);
    }
    if (pick <= 38) {
        const QPoint p = Anywhere();
        Move(p);
        for (int i = 0; i < 2; ++i) {
            Press(1);
            Release(1);
        }
        return QStringLiteral("double-click ") + Describe(p);
    }
    if (pick <= 48) {
        // Right, middle, and now and then the wheel.
        const int button = pick <= 43 ? 3 : pick <= 47 ? 2 : Uniform(4, 5);
        const QPoint p = Anywhere();
        Move(p);
        Press(button);
        Release(button);
        return QStringLiteral("button %1 click ").arg(button) + Describe(p);
    }
    if (pick <= 68) {
        // Press in one place, wander, let go in another. A press on "Выход" is dragged off it.
        const bool fromExit = pick <= 53;
        const int button = pick <= 64 ? 1 : Uniform(2, 3);
        const QPoint from = fromExit ? Inside(Form1->SpeedButton2->geometry()) : Somewhere();
        Move(from);
        Press(button);
        QString what = QStringLiteral("drag %1 from %2").arg(button).arg(Describe(from));
        for (int stops = Uniform(0, 3); stops > 0; --stops) {
            const QPoint via = OneIn(6) ? Inside(ExitArea()) : Somewhere();
            Move(via);
            what += QStringLiteral(" via ") + Describe(via);
        }
        if (OneIn(6)) {
            const e2e::XKeySym key = AnyKey();
            Tap(key);
            what += QStringLiteral(" key ") + KeyName(key);
        }
        // Back where it started now and then: leaving and coming back is still a click.
        const QPoint to = !fromExit && !ExitArea().contains(from) && OneIn(5) ? from : Anywhere();
        Move(to);
        // A second button pressed and let go while the first is held, a left click while a button
        // pressed outside the window is held among them.
        if (OneIn(5)) {
            const int other = button == 1 ? 3 : 1;
            Press(other);
            Release(other);
            what += QStringLiteral(" chord %1").arg(other);
        }
        Release(button);
        return what + QStringLiteral(" to ") + Describe(to);
    }
    if (pick <= 94) {
        const e2e::XKeySym key = AnyKey();
        Tap(key);
        return QStringLiteral("key ") + KeyName(key);
    }
    // The pointer just passing by, over "Выход" too.
    const QPoint p = OneIn(4) ? Inside(ExitArea()) : Somewhere();
    Move(p);
    return QStringLiteral("move ") + Describe(p);
}

QString E2eSoak::Broken() {
    if (!faults_.isEmpty()) {
        const QString faults = faults_.join(QStringLiteral("; "));
        faults_.clear();
        return QStringLiteral("a handler failed: ") + faults;
    }
    if (!Form1->isVisible()) return QStringLiteral("the window closed");
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != Form1 && widget->isVisible())
            return QStringLiteral("a second window opened: %1 «%2»")
                .arg(QString::fromLatin1(widget->metaObject()->className()), widget->windowTitle());
    }
    const QString answer = Form1->L_otv->Caption();
    static const QRegularExpression typed(QStringLiteral("^(?:[0-9]+(?:,[0-9]*)?)?$"));
    if (!typed.match(answer).hasMatch()) return QStringLiteral("the answer reads «%1»").arg(answer);
    const auto expected = e2e::ExpectedAnswer();
    if (!expected)
        return QStringLiteral("the problem line reads «%1» «%2»")
            .arg(Form1->L_pr1->Caption(), Form1->L_pr2->Caption());
    const QString verdict = Form1->L_ver->Caption();
    const QString problem = Form1->L_pr1->Caption() + Form1->Lbl_z->Caption() + Form1->L_pr2->Caption();
    const bool right = answer == *expected;
    if (!(verdict.isEmpty() || (verdict == QStringLiteral("верно") && right) ||
          (verdict == QStringLiteral("ошибка") && !right)))
        return QStringLiteral("the verdict «%1» stands by the answer «%2» to %3")
            .arg(verdict, answer, problem);
    // Every change of the answer or the problem blanks the verdict, and the window is looked at
    // before every input event: a verdict seen twice was seen on the same answer to the same problem.
    const QString judged = problem + QStringLiteral("«%1»").arg(answer);
    if (verdict.isEmpty()) {
        judged_.clear();
    } else if (judged_.isEmpty()) {
        judged_ = judged;
    } else if (judged_ != judged) {
        return QStringLiteral("the verdict «%1» given to %2 stays for %3").arg(verdict, judged_, judged);
    }
    if (Form1->L_otv->x() != Form1->L_pr2->x() + Form1->L_pr2->width())
        return QStringLiteral("the answer stands at %1, the problem ends at %2")
            .arg(Form1->L_otv->x())
            .arg(Form1->L_pr2->x() + Form1->L_pr2->width());
    return {};
}

QString E2eSoak::WindowsOnServer() const {
    const auto mapped = x_.MappedWindowsOf(QCoreApplication::applicationPid());
    if (mapped.size() == 1 && mapped.front() == Form1->winId()) return {};
    return QStringLiteral("%1 windows of this process on the server").arg(mapped.size());
}

void E2eSoak::randomInput() {
    const int events = EventCount();
    InputWatch watch(Form1->windowHandle(), [this] { Look(); });
    const auto buttons = Form1->findChildren<forms::TSpeedButton*>();
    QElapsedTimer clock;
    clock.start();
    int gestures = 0;
    while (events_ < events) {
        recent_.push_back(QStringLiteral("#%1 ").arg(gestures) + Gesture());
        if (recent_.size() > 6) recent_.pop_front();
        Look();
        QVERIFY2(broken_.isEmpty(), qPrintable(Why(broken_)));
        // Every gesture ends with all pointer buttons up: once its last release is handled, so is
        // every button on the window.
        QVERIFY2(WaitUntil([&] { return Down(buttons).isEmpty(); }),
                 qPrintable(Why(QStringLiteral("%1 stays drawn pressed").arg(Down(buttons)))));
        // The server is asked less often: each look is a round trip per window on it.
        if (++gestures % 50 == 0) {
            const QString windows = WindowsOnServer();
            QVERIFY2(windows.isEmpty(), qPrintable(Why(windows)));
        }
    }
    x_.ReleaseAll();
    QVERIFY2(x_.ButtonsHeld() == 0, qPrintable(Why(QStringLiteral("a pointer button is still held"))));
    qInfo(
        "%d gestures, %d X events in %lld ms; the window got %d presses, %d double-clicks, %d releases, "
        "%d keys",
        gestures, events_, static_cast<long long>(clock.elapsed()), watch.presses, watch.doubleClicks,
        watch.releases, watch.keys);

    // Time for anything the last input set off later to show.
    QTest::qWait(50);
    Look();
    QVERIFY2(broken_.isEmpty(), qPrintable(Why(broken_)));
    const QString windows = WindowsOnServer();
    QVERIFY2(windows.isEmpty(), qPrintable(Why(windows)));
}

void E2eSoak::memoryStaysFlat() {
#ifdef UMN_SOAK_ASAN
    // AddressSanitizer keeps freed blocks in quarantine, so resident memory grows with any churn.
    QSKIP("resident memory says nothing about leaks under AddressSanitizer");
#endif
    const qint64 rssAtEnd = ResidentKiB();
    QVERIFY2(rssAtStart_ > 0 && rssAtEnd > 0, "VmRSS could not be read");
    qInfo("resident memory %lld KiB after start-up, %lld KiB after the soak",
          static_cast<long long>(rssAtStart_), static_cast<long long>(rssAtEnd));
    QVERIFY2(rssAtEnd - rssAtStart_ < kRssGrowthLimitKiB,
             qPrintable(Why(QStringLiteral("resident memory grew by %1 KiB").arg(rssAtEnd - rssAtStart_))));
}

void E2eSoak::exerciseStillWorks() {
    QVERIFY2(Click(*Form1->Sbtn_dal), qPrintable(Why(QStringLiteral("«Далее» does not respond"))));
    const auto expected = e2e::ExpectedAnswer();
    QVERIFY2(expected, qPrintable(Why(QStringLiteral("the window shows no problem"))));
    QVERIFY2(Form1->L_otv->Caption().isEmpty() && Form1->L_ver->Caption().isEmpty(),
             qPrintable(Why(QStringLiteral("the new problem starts with «%1» «%2»")
                                .arg(Form1->L_otv->Caption(), Form1->L_ver->Caption()))));
    const QString problem = Form1->L_pr1->Caption() + Form1->Lbl_z->Caption() + Form1->L_pr2->Caption();
    QVERIFY2(Type(*expected), qPrintable(Why(QStringLiteral("the keypad does not respond"))));
    QVERIFY2(Form1->L_otv->Caption() == *expected,
             qPrintable(Why(
                 QStringLiteral("typed %1, the answer reads «%2»").arg(*expected, Form1->L_otv->Caption()))));
    QVERIFY2(Click(*Form1->SpeedButton1), qPrintable(Why(QStringLiteral("«Проверка» does not respond"))));
    QVERIFY2(Form1->L_ver->Caption() == QStringLiteral("верно"),
             qPrintable(Why(
                 QStringLiteral("%1%2 is judged «%3»").arg(problem, *expected, Form1->L_ver->Caption()))));
    QImage verdict;
    const QRect box = kVerdictBox.translated(origin_);
    QVERIFY2(
        WaitUntil([&] {
            verdict = x_.Grab(box);
            return e2e::CountPixels(verdict, kGreen) > 0;
        }),
        qPrintable(Why(problem + *expected + QStringLiteral(": the verdict is not on screen in green"))));
    QVERIFY2(e2e::CountPixels(verdict, kRed) == 0,
             qPrintable(Why(problem + *expected + QStringLiteral(": red in the verdict box"))));
}

void E2eSoak::leftClickWhileButtonHeldFromOutside() {
    forms::TSpeedButton& zero = *Form1->SB0;
    const QString before = Form1->L_otv->Caption();
    Move({-40, 80});
    Press(2);
    Move(zero.geometry().center());
    Press(1);
    QVERIFY2(WaitUntil([&] { return zero.isDown(); }), "the left press did not reach «0»");
    Release(1);
    Release(2);
    // Input is handled in order: once a later click has been handled, so have the releases.
    QVERIFY(Click(*Form1->SB3));
    QVERIFY2(!zero.isDown(), "«0» stays drawn pressed");
    QCOMPARE(Form1->L_otv->Caption(), before + QStringLiteral("03"));
}

int main(int argc, char** argv) {
    return e2e::RunWithWindow(argc, argv, [&](e2e::XSession& x) {
        E2eSoak test(x);
        return QTest::qExec(&test, argc, argv);
    });
}

#include "tst_e2e_soak.moc"

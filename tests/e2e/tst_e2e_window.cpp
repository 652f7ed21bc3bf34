// The built program in a process of its own on a private X server, driven like a pupil's mouse and
// keyboard would drive it and watched only through what the server shows.
#include <X11/keysym.h>

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

#include "XSession.h"
#include "assets/Assets.h"

using e2e::kPatience;
using e2e::WaitUntil;

namespace {

constexpr int kPatienceMs = static_cast<int>(kPatience.count());

// Places within the window.
constexpr QRect kProblemFrame{16, 120, 361, 55};
constexpr QRect kNext{264, 192, 113, 33};
constexpr QRect kExit{264, 512, 113, 33};
constexpr QRect kDigit1{16, 472, 66, 33};
constexpr QRect kBackspace{160, 512, 66, 33};

// On the sentinel, away from where the window opens, so no button starts out hovered.
constexpr QPoint kParking{10, 10};
const QRgb kSentinelColour = qRgb(255, 0, 255);

// A display number no server has: neither its socket nor its lock file exists.
QString AbsentDisplay() {
    for (int number = 9999; number > 1000; --number) {
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) &&
            !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) {
            return QStringLiteral(":%1").arg(number);
        }
    }
    return {};
}

}  // namespace

class E2eWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void opensAtItsPlaceWithoutBorder();
    void cornersAreCutOff_data();
    void cornersAreCutOff();
    void showsTheCardBehindItsControls();
    void nextDrawsAnotherProblem();
    void keyboardDigitEntersNothing();
    void closes_data();
    void closes();
    void refusesToStartWithoutDisplay_data();
    void refusesToStartWithoutDisplay();

private:
    // Starts the program and waits until its window shows a problem; fails the test otherwise.
    void StartProgram();
    QProcessEnvironment Environment() const;
    QPoint OnScreen(QPoint inWindow) const { return geometry_.topLeft() + inWindow; }
    QRect OnScreen(const QRect& inWindow) const { return inWindow.translated(geometry_.topLeft()); }
    QImage Problem() const { return x_->Grab(OnScreen(kProblemFrame)); }
    bool FocusWindow();

    std::unique_ptr<e2e::XSession> x_;
    e2e::XWindow sentinel_ = 0;
    QTemporaryDir runtimeDir_;
    QProcess program_;
    e2e::XWindow window_ = 0;
    QRect geometry_;
};

void E2eWindow::initTestCase() {
    try {
        x_ = std::make_unique<e2e::XSession>();
    } catch (const std::exception& fault) {
        QFAIL(fault.what());
    }
    QVERIFY(runtimeDir_.isValid());
    // Created before any window of the program, so each of them opens above it.
    sentinel_ = x_->CreateInputWindow(QRect(0, 0, 1024, 768), kSentinelColour);
}

void E2eWindow::cleanup() {
    if (program_.state() != QProcess::NotRunning) {
        program_.kill();
        program_.waitForFinished(kPatienceMs);
    }
    window_ = 0;
    x_->DiscardEvents();
}

QProcessEnvironment E2eWindow::Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The program picks its platform itself, as on a pupil's desktop.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_.path());
    return environment;
}

void E2eWindow::StartProgram() {
    x_->MovePointer(kParking);
    QProcessEnvironment environment = Environment();
    environment.insert(QStringLiteral("DISPLAY"), x_->DisplayName());
    program_.setProcessEnvironment(environment);
    // Sanitizer reports and Qt's warnings belong in the test's log.
    program_.setProcessChannelMode(QProcess::ForwardedChannels);
    program_.start(QStringLiteral(UMN_PROGRAM), {});
    QVERIFY2(program_.waitForStarted(kPatienceMs), qPrintable(program_.errorString()));

    std::vector<e2e::XWindow> windows;
    QVERIFY2(WaitUntil([&] {
                 windows = x_->MappedWindowsOf(program_.processId());
                 return !windows.empty() || program_.state() == QProcess::NotRunning;
             }),
             "the program showed no window");
    QVERIFY2(program_.state() == QProcess::Running, "the program ended instead of showing its window");
    QCOMPARE(windows.size(), std::size_t{1});
    window_ = windows.front();
    geometry_ = x_->Geometry(window_);
    // The problem is in place before the window first shows, so text in its frame means it is drawn.
    QVERIFY2(WaitUntil([&] { return e2e::CountDarkPixels(Problem()) > 50; }), "the window shows no problem");
}

bool E2eWindow::FocusWindow() {
    // Without a window manager the focus would follow the pointer; giving it explicitly keeps the
    // pointer free and the outcome independent of where it happens to be.
    x_->SetInputFocus(window_);
    return WaitUntil([&] { return x_->Focused() == window_; });
}

void E2eWindow::opensAtItsPlaceWithoutBorder() {
    StartProgram();
    if (QTest::currentTestFailed()) return;
    QCOMPARE(geometry_, QRect(120, 40, 393, 612));
    // Without a window manager nothing draws a border anyway; what counts is that the window asks
    // for none: decorations flag set, no decorations.
    const auto hints = x_->Property32(window_, "_MOTIF_WM_HINTS");
    QVERIFY2(hints.size() >= 3, "the window has no Motif hints");
    QVERIFY(hints[0] & 2);
    QCOMPARE(hints[2], 0UL);
}

void E2eWindow::cornersAreCutOff_data() {
    QTest::addColumn<QPoint>("corner");
    QTest::addColumn<QPoint>("inside");
    QTest::newRow("top left") << QPoint(1, 1) << QPoint(6, 6);
    QTest::newRow("top right") << QPoint(391, 1) << QPoint(386, 6);
    QTest::newRow("bottom left") << QPoint(1, 610) << QPoint(6, 605);
    QTest::newRow("bottom right") << QPoint(391, 610) << QPoint(386, 605);
}

void E2eWindow::cornersAreCutOff() {
    QFETCH(QPoint, corner);
    QFETCH(QPoint, inside);
    StartProgram();
    if (QTest::currentTestFailed()) return;
    x_->DiscardEvents();
    // The inside click goes first: had it passed the window, it would be the sentinel's first press.
    x_->Click(OnScreen(inside));
    x_->Click(OnScreen(corner));
    const auto press = x_->NextButtonPress(sentinel_);
    QVERIFY2(press, "the click in the cut-off corner did not reach the window beneath");
    QCOMPARE(*press, OnScreen(corner));

    // Nor does the window draw there.
    QVERIFY2(WaitUntil([&] {
                 return x_->Grab(QRect(OnScreen(corner), QSize(1, 1))).pixel(0, 0) == kSentinelColour;
             }),
             "the window covers its cut-off corner");
    QVERIFY(x_->Grab(QRect(OnScreen(inside), QSize(1, 1))).pixel(0, 0) != kSentinelColour);
}

// The card is drawn 1:1 from the window's corner under everything: wherever no opaque control or
// text stands, the screen holds the embedded picture's own pixels, and its colours are the card's.
void E2eWindow::showsTheCardBehindItsControls() {
    StartProgram();
    if (QTest::currentTestFailed()) return;
    const QImage card = QImage(QString::fromLatin1(assets::kCard.data(), qsizetype(assets::kCard.size())))
                            .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(card.size(), QSize(393, 612));
    const QImage screen = x_->Grab(geometry_).convertToFormat(QImage::Format_RGB32);

    // Opaque controls, and the lines of text drawn over the card.
    const QList<QRect> covered{
        {6, 25, 378, 27},   {200, 56, 180, 25},  {16, 95, 377, 82},   {18, 352, 152, 30},
        {16, 192, 113, 33}, {264, 192, 113, 33}, {264, 512, 113, 33},
    };
    int compared = 0;
    int differing = 0;
    QPoint firstDifference;
    for (int y = 0; y < 612; ++y) {
        for (int x = 0; x < 393; ++x) {
            const QPoint p(x, y);
            const bool keypad = y >= 392 && y < 545 && x >= 16 && x < 226;
            const bool corner = (x < 13 || x > 379) && (y < 13 || y > 598);  // cut off by the outline
            if (keypad || corner ||
                std::any_of(covered.begin(), covered.end(), [&](const QRect& r) { return r.contains(p); })) {
                continue;
            }
            ++compared;
            if (screen.pixel(p) != card.pixel(p)) {
                if (differing++ == 0) firstDifference = p;
            }
        }
    }
    QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 of %2 pixels differ from the card, first at %3,%4")
                                            .arg(differing)
                                            .arg(compared)
                                            .arg(firstDifference.x())
                                            .arg(firstDifference.y())));

    const auto near = [](QRgb actual, QRgb expected) {
        return std::abs(qRed(actual) - qRed(expected)) <= 48 &&
               std::abs(qGreen(actual) - qGreen(expected)) <= 48 &&
               std::abs(qBlue(actual) - qBlue(expected)) <= 48;
    };
    const QRgb blue = qRgb(85, 143, 212);
    QVERIFY(near(screen.pixel(196, 300), qRgb(255, 255, 255)));  // inside the card
    QVERIFY(near(screen.pixel(1, 300), blue));                   // left frame
    QVERIFY(near(screen.pixel(391, 300), blue));                 // right frame
    QVERIFY(near(screen.pixel(196, 1), blue));                   // the single top line
    QVERIFY(near(screen.pixel(4, 605), qRgb(240, 244, 250)));    // the bottom-left wedge

    // The problem stands over the card: dark glyphs, and the card between them.
    const QImage problem = screen.copy(20, 125, 300, 41);
    QVERIFY(e2e::CountDarkPixels(problem) > 50);
    QVERIFY(e2e::CountPixels(problem, card.pixel(60, 170)) > problem.width() * problem.height() / 2);
}

void E2eWindow::nextDrawsAnotherProblem() {
    StartProgram();
    if (QTest::currentTestFailed()) return;
    const QImage before = Problem();
    // A new problem equals the old one once in about 40 000 draws; then one more click settles it.
    bool changed = false;
    for (int click = 0; click < 3 && !changed; ++click) {
        x_->Click(OnScreen(kNext.center()));
        changed = WaitUntil([&] { return Problem() != before; });
    }
    QVERIFY2(changed, "clicking Далее left the problem as it was");
}

void E2eWindow::keyboardDigitEntersNothing() {
    StartProgram();
    if (QTest::currentTestFailed()) return;
    const QImage blank = Problem();
    QVERIFY2(FocusWindow(), "the window did not get the keyboard focus");
    QVERIFY(x_->TapKey(XK_7));
    // Input is handled in order: once the clicked 1 shows, the key has been dealt with. One
    // backspace then clears the answer only if the key added nothing to it.
    x_->Click(OnScreen(kDigit1.center()));
    QVERIFY2(WaitUntil([&] { return Problem() != blank; }), "clicking the 1 button typed nothing");
    x_->Click(OnScreen(kBackspace.center()));
    QVERIFY2(WaitUntil([&] { return Problem() == blank; }),
             "one backspace did not clear the answer: the keyboard digit was entered too");
}

void E2eWindow::closes_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("Esc key") << true;
    QTest::newRow("exit button") << false;
}

void E2eWindow::closes() {
    QFETCH(bool, byKey);
    StartProgram();
    if (QTest::currentTestFailed()) return;
    if (byKey) {
        QVERIFY2(FocusWindow(), "the window did not get the keyboard focus");
        QVERIFY(x_->TapKey(XK_Escape));
    } else {
        x_->Click(OnScreen(kExit.center()));
    }
    QVERIFY2(program_.waitForFinished(kPatienceMs), "the program is still running");
    QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program_.exitCode(), 0);
}

void E2eWindow::refusesToStartWithoutDisplay_data() {
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("platform");  // null: the program's own choice
    QTest::newRow("DISPLAY unset") << QString() << QString();
    const QString absent = AbsentDisplay();
    QVERIFY(!absent.isEmpty());
    QTest::newRow("DISPLAY names no server") << absent << QString();
    // Qt itself gives up here, with a fatal error that would otherwise abort with a core dump.
    QTest::newRow("no such platform plugin") << x_->DisplayName() << QStringLiteral("nosuchplatform");
}

void E2eWindow::refusesToStartWithoutDisplay() {
    QFETCH(QString, display);
    QFETCH(QString, platform);
    QProcessEnvironment environment = Environment();
    if (display.isNull()) {
        environment.remove(QStringLiteral("DISPLAY"));
    } else {
        environment.insert(QStringLiteral("DISPLAY"), display);
    }
    if (!platform.isNull()) environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    QProcess refused;
    refused.setProcessEnvironment(environment);
    refused.start(QStringLiteral(UMN_PROGRAM), {});
    QVERIFY2(refused.waitForStarted(kPatienceMs), qPrintable(refused.errorString()));
    QVERIFY2(refused.waitForFinished(kPatienceMs), "the program neither started nor gave up");
    // A normal exit: not ended by a signal, so no core dump either.
    QCOMPARE(refused.exitStatus(), QProcess::NormalExit);
    QCOMPARE(refused.exitCode(), 1);
    const QString said = QString::fromUtf8(refused.readAllStandardError());
    QVERIFY2(said.endsWith(QLatin1Char('\n')) && said.count(QLatin1Char('\n')) == 1 && said.size() > 1,
             qPrintable(QStringLiteral("not exactly one line on stderr: «%1»").arg(said)));
    QVERIFY2(said.contains(QRegularExpression(QStringLiteral("[А-Яа-яЁё]"))),
             qPrintable(QStringLiteral("the message is not in Russian: %1").arg(said)));
    if (!platform.isNull()) {
        QVERIFY2(said.contains(platform),
                 qPrintable(QStringLiteral("the plugin is not named: %1").arg(said)));
    }
}

QTEST_GUILESS_MAIN(E2eWindow)
#include "tst_e2e_window.moc"

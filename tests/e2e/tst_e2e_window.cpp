// The built program in a process of its own on a private X server, driven like a pupil's mouse and
// keyboard would drive it and watched only through what the server shows.
#include <X11/keysym.h>

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <map>
#include <memory>
#include <set>

#include "ProgramWindow.h"
#include "XSession.h"
#include "assets/Assets.h"
#include "assets/CardPainter.h"

using e2e::kPatience;
using e2e::WaitUntil;

namespace {

constexpr int kPatienceMs = static_cast<int>(kPatience.count());

// Places within the window.
constexpr QRect kNext{264, 192, 113, 33};
constexpr QRect kDigit1{16, 472, 66, 33};
constexpr QRect kBackspace{160, 512, 66, 33};

// On the sentinel, away from where the window opens, so no button starts out hovered.
constexpr QPoint kParking{10, 10};
const QRgb kSentinelColour = qRgb(255, 0, 255);

// Room for the window at 2x (786x1224 at 240,80).
constexpr QSize kLargeScreen{2560, 1600};

QImage StoredCard() {
    return QImage(QString::fromLatin1(assets::kCard.data(), int(assets::kCard.size())))
        .convertToFormat(QImage::Format_RGB32);
}

// The picture the window should show at a scale: the stored card 1:1, or the card painted for the
// screen's pixels.
QImage CardAt(qreal scale) {
    return scale == 1 ? StoredCard() : assets::PaintCard(scale).convertToFormat(QImage::Format_RGB32);
}

// Where a corner's outline crosses a row in the middle, from the window's side, in screen pixels:
// the corners are cut by a circle of 12.5 of the window's pixels.
double OutlineCrossing(qreal scale, int row) {
    const double r = 12.5 * scale;
    const double dy = r - (row + 0.5);
    return r - std::sqrt(r * r - dy * dy);
}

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

// How StartProgram starts the program: which binary, with what added to its environment
// (NAME=value), and whether its standard error is kept for the test to read instead of going
// to the test's log.
struct Launch {
    QString program = QStringLiteral(UMN_PROGRAM);
    QStringList environment;
    bool readErrors = false;
    // The scale comes from the desktop's resources, not from QT_SCALE_FACTOR.
    bool desktopScale = false;
};

// Empty if said is one line, the program's name first, in Russian and naming each of named; else
// what is wrong with it.
QString OneLineProblem(const QString& said, const QStringList& named) {
    if (!said.endsWith(QLatin1Char('\n')) || said.count(QLatin1Char('\n')) != 1 ||
        !said.startsWith(QStringLiteral("umnozhenie: "))) {
        return QStringLiteral("not one line of the program's on stderr: «%1»").arg(said);
    }
    if (!said.contains(QRegularExpression(QStringLiteral("[А-Яа-яЁё]"))))
        return QStringLiteral("the line is not in Russian: ") + said;
    for (const QString& name : named) {
        if (!said.contains(name)) return QStringLiteral("the line does not name %1: %2").arg(name, said);
    }
    return {};
}

// A fontconfig set-up of its own, in dir, whose only fonts are those in fontDir.
QString FontconfigFile(const QTemporaryDir& dir, const QString& fontDir) {
    const QString path = dir.filePath(QStringLiteral("fonts.conf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return {};
    file.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                              "<fontconfig><dir>%1</dir><cachedir>%2</cachedir></fontconfig>\n")
                   .arg(fontDir, dir.filePath(QStringLiteral("cache")))
                   .toUtf8());
    return path;
}

// The card's left frame line, in its blue, where the window opens at 1x: the program's window is
// mapped and drawn. Read from the screen of a server that has no other client.
bool CardShows(const e2e::LoneServer& server) {
    const QImage frame = server.Grab(QRect(121, 240, 1, 200));
    if (frame.isNull()) return false;
    for (int y = 0; y < frame.height(); ++y) {
        const QRgb pixel = frame.pixel(0, y);
        if (std::abs(qRed(pixel) - 85) > 48 || std::abs(qGreen(pixel) - 143) > 48 ||
            std::abs(qBlue(pixel) - 212) > 48)
            return false;
    }
    return true;
}

// Starts command (the program, or a tracer with the program's command line) on server, with
// environment, and waits until the program's card shows there. Empty once it does, else why not.
QString StartAlone(const e2e::LoneServer& server, QProcess& process, const QString& command,
                   const QStringList& arguments, QProcessEnvironment environment) {
    environment.insert(QStringLiteral("DISPLAY"), server.DisplayName());
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(command, arguments);
    if (!process.waitForStarted(kPatienceMs)) return process.errorString();
    const bool shows =
        WaitUntil([&] { return process.state() == QProcess::NotRunning || CardShows(server); });
    if (process.state() == QProcess::NotRunning) {
        return QStringLiteral("ended with status %1: %2")
            .arg(process.exitCode())
            .arg(QString::fromUtf8(process.readAllStandardError()));
    }
    return shows ? QString() : QStringLiteral("its card did not show");
}

// The strace options for the record MomentWithoutConnection reads: every thread and child, each
// socket named by its inode, since a file descriptor's number is soon taken again.
const QStringList kTraceOptions{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-yy"),
                                QStringLiteral("-e"),
                                QStringLiteral("trace=connect,close,clone,clone3,fork,vfork")};

// Reads strace's record of the process pid: empty if, from its first connection to the server on
// display on, the process always held one; else the line at which it held none. Children that
// have file descriptors of their own (a helper started with fork and exec) do not count: their
// closing a copy leaves the process's connection open.
QString MomentWithoutConnection(const QString& trace, qint64 pid, const QString& display) {
    QFile file(trace);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return QStringLiteral("no trace at ") + trace;
    const QRegularExpression line(QStringLiteral(R"(^(\d+)\s+(.*)$)"));
    const QRegularExpression resumed(QStringLiteral(R"(^<\.\.\. \w+ resumed>(.*)$)"));
    const QRegularExpression connected(
        QStringLiteral(R"(^connect\(\d+<UNIX-STREAM:\[(\d+)\]>, \{sa_family=AF_UNIX, )"
                       R"(sun_path=@?"/tmp/\.X11-unix/X%1"\}, \d+\)\s+= 0$)")
            .arg(display.mid(1)));
    const QRegularExpression closed(QStringLiteral(R"(^close\(\d+<UNIX-STREAM:\[(\d+)(->\d+)?\]>\)\s+= 0$)"));
    const QRegularExpression cloned(QStringLiteral(R"(^(clone3?|v?fork)\((.*)\)\s+= (\d+)$)"));
    std::map<QString, QString> unfinished;            // by thread
    std::set<QString> sharing{QString::number(pid)};  // the threads that share the process's descriptors
    std::set<QString> open;                           // inodes of sockets connected to the server
    int connections = 0;
    while (!file.atEnd()) {
        const QString text = QString::fromUtf8(file.readLine()).trimmed();
        const auto parts = line.match(text);
        if (!parts.hasMatch()) continue;
        const QString thread = parts.captured(1);
        QString call = parts.captured(2);
        if (call.endsWith(QStringLiteral("<unfinished ...>"))) {
            unfinished[thread] = call.chopped(16).trimmed();
            continue;
        }
        if (const auto rest = resumed.match(call); rest.hasMatch())
            call = unfinished[thread] + rest.captured(1);
        if (sharing.count(thread) == 0) continue;
        if (const auto child = cloned.match(call); child.hasMatch()) {
            if (child.captured(2).contains(QStringLiteral("CLONE_FILES"))) sharing.insert(child.captured(3));
        } else if (const auto opened = connected.match(call); opened.hasMatch()) {
            open.insert(opened.captured(1));
            ++connections;
        } else if (const auto socket = closed.match(call);
                   socket.hasMatch() && open.erase(socket.captured(1)) == 1 && open.empty()) {
            return QStringLiteral("after %1 connection(s) to the server the program held none: %2")
                .arg(connections)
                .arg(text);
        }
    }
    return connections > 0 ? QString() : QStringLiteral("the trace shows no connection to the server");
}

}  // namespace

class E2eWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void opensAtItsPlaceWithoutBorder_data();
    void opensAtItsPlaceWithoutBorder();
    void keepsInsideSmallScreens_data();
    void keepsInsideSmallScreens();
    void cornersAreCutOff_data();
    void cornersAreCutOff();
    void outlineStepsByOneScreenPixel_data();
    void outlineStepsByOneScreenPixel();
    void showsTheCardBehindItsControls_data();
    void showsTheCardBehindItsControls();
    void staysRoundWhenACompositorStartsOrStops_data();
    void staysRoundWhenACompositorStartsOrStops();
    void followsANewScaleOfItsScreen();
    void takesTheScaleOfTheDesktopsResources_data();
    void takesTheScaleOfTheDesktopsResources();
    void nextDrawsAnotherProblem();
    void keyboardDigitEntersNothing();
    void closes_data();
    void closes();
    void refusesToStartWithoutDisplay_data();
    void refusesToStartWithoutDisplay();
    void holdsAConnectionToItsServerThroughout();
    void startsAsTheServersOnlyClient();
    void paintsItsCardWithoutTheJpegReader();
    void saysWhichFontsAreMissing_data();
    void saysWhichFontsAreMissing();

private:
    // For this test only, a server of its own with a screen of that size, and a sentinel over all
    // of it; the shared one serves again from the next test on.
    void UseOwnScreen(QSize size);
    // A compositing manager on the current server (picom, drawing with XRender), running once it
    // owns _NET_WM_CM_S0; and gone again, once it no longer does.
    void StartCompositor();
    void StopCompositor();
    // Starts the program, at that scale (QT_SCALE_FACTOR, unless the desktop gives it), and waits
    // until its window shows a problem; fails the test otherwise.
    void StartProgram(qreal scale = 1, const Launch& launch = {});
    QProcessEnvironment Environment() const;
    QPoint OnScreen(QPoint inWindow) const { return trainer_.OnScreen(inWindow); }
    QRect OnScreen(const QRect& inWindow) const { return trainer_.OnScreen(inWindow); }
    // A pixel of the window, counted in screen pixels from its top-left corner.
    QPoint Pixel(QPoint fromCorner) const { return trainer_.Geometry().topLeft() + fromCorner; }
    QImage Problem() const { return trainer_.Grab(e2e::ProgramWindow::kProblemFrame); }
    // Empty if, wherever no control or text stands, the screen shows exactly the picture that the
    // window should at the current scale; else what differs.
    QString CardMismatch() const { return CardMismatch(CardAt(trainer_.Scale())); }
    QString CardMismatch(const QImage& card) const;
    // Checks one corner's outline on one row: a pixel just outside the circle neither drawn nor
    // clickable, one just inside drawn and taking the click.
    void CheckOutlineStep(bool right, bool bottom, int row);

    std::unique_ptr<e2e::XSession> shared_;
    std::unique_ptr<e2e::XSession> own_;
    e2e::XSession* x_ = nullptr;
    e2e::XWindow sharedSentinel_ = 0;
    e2e::XWindow sentinel_ = 0;
    QTemporaryDir runtimeDir_;
    e2e::ProgramWindow trainer_;
    QProcess compositor_;
};

void E2eWindow::initTestCase() {
    try {
        shared_ = std::make_unique<e2e::XSession>(kLargeScreen);
    } catch (const std::exception& fault) {
        QFAIL(fault.what());
    }
    QVERIFY(runtimeDir_.isValid());
    x_ = shared_.get();
    // Created before any window of the program, so each of them opens above it.
    sharedSentinel_ = sentinel_ = x_->CreateInputWindow(QRect(QPoint(0, 0), kLargeScreen), kSentinelColour);
}

void E2eWindow::cleanup() {
    trainer_.Stop();
    if (compositor_.state() != QProcess::NotRunning) {
        compositor_.kill();
        compositor_.waitForFinished(kPatienceMs);
    }
    own_.reset();
    x_ = shared_.get();
    sentinel_ = sharedSentinel_;
    x_->DiscardEvents();
}

void E2eWindow::UseOwnScreen(QSize size) {
    try {
        own_ = std::make_unique<e2e::XSession>(size);
    } catch (const std::exception& fault) {
        QFAIL(fault.what());
    }
    x_ = own_.get();
    sentinel_ = x_->CreateInputWindow(QRect(QPoint(0, 0), size), kSentinelColour);
}

void E2eWindow::StartCompositor() {
    QProcessEnvironment environment = Environment();
    environment.insert(QStringLiteral("DISPLAY"), x_->DisplayName());
    compositor_.setProcessEnvironment(environment);
    compositor_.setProcessChannelMode(QProcess::MergedChannels);
    compositor_.start(QStringLiteral("picom"), {QStringLiteral("--backend"), QStringLiteral("xrender"),
                                                QStringLiteral("--config"), QStringLiteral("/dev/null")});
    QVERIFY2(compositor_.waitForStarted(kPatienceMs),
             qPrintable(QStringLiteral("picom cannot start (scripts/setup --tests installs it): ") +
                        compositor_.errorString()));
    QVERIFY2(WaitUntil([&] {
                 return x_->SelectionOwner("_NET_WM_CM_S0") != 0 ||
                        compositor_.state() == QProcess::NotRunning;
             }) &&
                 compositor_.state() == QProcess::Running,
             qPrintable(QStringLiteral("picom did not take _NET_WM_CM_S0: ") +
                        QString::fromLocal8Bit(compositor_.readAll())));
}

void E2eWindow::StopCompositor() {
    compositor_.terminate();
    QVERIFY2(compositor_.waitForFinished(kPatienceMs), "picom did not stop");
    QVERIFY2(WaitUntil([&] { return x_->SelectionOwner("_NET_WM_CM_S0") == 0; }),
             "_NET_WM_CM_S0 is still owned");
}

QProcessEnvironment E2eWindow::Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The program picks its platform itself, as on a pupil's desktop.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_.path());
    return environment;
}

void E2eWindow::StartProgram(qreal scale, const Launch& launch) {
    x_->MovePointer(kParking);
    QProcessEnvironment environment = Environment();
    for (const QString& variable : launch.environment)
        environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    if (scale != 1 && !launch.desktopScale)
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    trainer_.UseServer(*x_);
    // Sanitizer reports and Qt's warnings belong in the test's log, unless the test reads them.
    trainer_.Start(launch.program, {}, environment,
                   launch.readErrors ? QProcess::SeparateChannels : QProcess::ForwardedChannels, scale);
}

void E2eWindow::opensAtItsPlaceWithoutBorder_data() {
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QRect>("geometry");  // in screen pixels
    QTest::newRow("1x") << 1.0 << QRect(120, 40, 393, 612);
    // 589.5 pixels wide, rounded as Qt rounds.
    QTest::newRow("1.5x") << 1.5 << QRect(180, 60, 590, 918);
    QTest::newRow("2x") << 2.0 << QRect(240, 80, 786, 1224);
}

void E2eWindow::opensAtItsPlaceWithoutBorder() {
    QFETCH(qreal, scale);
    QFETCH(QRect, geometry);
    StartProgram(scale);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(trainer_.Geometry(), geometry);
    // Without a window manager nothing draws a border anyway; what counts is that the window asks
    // for none: decorations flag set, no decorations.
    const auto hints = x_->Property32(trainer_.Window(), "_MOTIF_WM_HINTS");
    QVERIFY2(hints.size() >= 3, "the window has no Motif hints");
    QVERIFY(hints[0] & 2);
    QCOMPARE(hints[2], 0UL);
}

// On screens too small for 120,40 the window moves up (and left) just enough, never past the top
// (or left) edge; on a screen shorter than the window its lower part stays below the screen's edge.
void E2eWindow::keepsInsideSmallScreens_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QRect>("geometry");  // in screen pixels
    QTest::newRow("1366x768 laptop: at 120,40") << QSize(1366, 768) << 1.0 << QRect(120, 40, 393, 612);
    QTest::newRow("1024x600 netbook: up to the top") << QSize(1024, 600) << 1.0 << QRect(120, 0, 393, 612);
    QTest::newRow("480x800 portrait: left just enough") << QSize(480, 800) << 1.0 << QRect(87, 40, 393, 612);
    QTest::newRow("640x480: at the top, 132 rows below the screen")
        << QSize(640, 480) << 1.0 << QRect(120, 0, 393, 612);
    // 1093x614 logical pixels: 2 from the top, which Qt puts 3 screen pixels down.
    QTest::newRow("1366x768 laptop at 125%: ends on the last row")
        << QSize(1366, 768) << 1.25 << QRect(150, 3, 491, 765);
}

void E2eWindow::keepsInsideSmallScreens() {
    QFETCH(QSize, screen);
    QFETCH(qreal, scale);
    QFETCH(QRect, geometry);
    UseOwnScreen(screen);
    if (QTest::currentTestFailed()) return;
    StartProgram(scale);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(trainer_.Geometry(), geometry);
}

void E2eWindow::cornersAreCutOff_data() {
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<bool>("compositor");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("bottom");
    for (const auto& [scale, compositor] :
         {std::pair{1.0, false}, std::pair{1.5, false}, std::pair{2.0, false}, std::pair{1.0, true},
          std::pair{2.0, true}}) {
        const char* under = compositor ? ", under a compositor" : "";
        QTest::addRow("%gx%s, top left", scale, under) << scale << compositor << false << false;
        QTest::addRow("%gx%s, top right", scale, under) << scale << compositor << true << false;
        QTest::addRow("%gx%s, bottom left", scale, under) << scale << compositor << false << true;
        QTest::addRow("%gx%s, bottom right", scale, under) << scale << compositor << true << true;
    }
}

// The screen pixel one in from the corner, and one 6 of the window's pixels in. Under a compositing
// manager the window has an alpha channel, which some compositors need to show the corners cut.
void E2eWindow::cornersAreCutOff() {
    QFETCH(qreal, scale);
    QFETCH(bool, compositor);
    QFETCH(bool, right);
    QFETCH(bool, bottom);
    if (compositor) {
        UseOwnScreen(kLargeScreen);
        if (QTest::currentTestFailed()) return;
        StartCompositor();
        if (QTest::currentTestFailed()) return;
    }
    StartProgram(scale);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(x_->Depth(trainer_.Window()), compositor ? 32 : 24);
    const auto mirrored = [&](int x, int y) {
        return Pixel(QPoint(right ? trainer_.Geometry().width() - 1 - x : x,
                            bottom ? trainer_.Geometry().height() - 1 - y : y));
    };
    const QPoint corner = mirrored(1, 1);
    const int in = int(6 * scale);
    const QPoint inside = mirrored(in, in);
    x_->DiscardEvents();
    // The inside click goes first: had it passed the window, it would be the sentinel's first press.
    x_->Click(inside);
    x_->Click(corner);
    const auto press = x_->NextButtonPress(sentinel_);
    QVERIFY2(press, "the click in the cut-off corner did not reach the window beneath");
    QCOMPARE(*press, corner);

    // Nor does the window draw there.
    QVERIFY2(WaitUntil([&] { return x_->Grab(QRect(corner, QSize(1, 1))).pixel(0, 0) == kSentinelColour; }),
             "the window covers its cut-off corner");
    QVERIFY2(WaitUntil([&] { return x_->Grab(QRect(inside, QSize(1, 1))).pixel(0, 0) != kSentinelColour; }),
             "the window does not draw inside its corner");
}

void E2eWindow::CheckOutlineStep(bool right, bool bottom, int row) {
    const double crossing = OutlineCrossing(trainer_.Scale(), row);
    const auto mirrored = [&](int x) {
        return Pixel(QPoint(right ? trainer_.Geometry().width() - 1 - x : x,
                            bottom ? trainer_.Geometry().height() - 1 - row : row));
    };
    // Centres a pixel or so either side of the circle.
    const QPoint outside = mirrored(int(crossing - 1));
    const QPoint inside = mirrored(int(crossing + 1));
    const QString where = QStringLiteral("%1 %2, row %3: ")
                              .arg(bottom ? QStringLiteral("bottom") : QStringLiteral("top"),
                                   right ? QStringLiteral("right") : QStringLiteral("left"))
                              .arg(row);
    QVERIFY2(WaitUntil([&] { return x_->Grab(QRect(outside, QSize(1, 1))).pixel(0, 0) == kSentinelColour; }),
             qPrintable(where + QStringLiteral("the window draws outside its outline")));
    QVERIFY2(x_->Grab(QRect(inside, QSize(1, 1))).pixel(0, 0) != kSentinelColour,
             qPrintable(where + QStringLiteral("the window does not draw inside its outline")));
    x_->DiscardEvents();
    x_->Click(inside);
    x_->Click(outside);
    const auto press = x_->NextButtonPress(sentinel_);
    QVERIFY2(press, qPrintable(where + QStringLiteral("the click outside the outline was taken")));
    QVERIFY2(*press == outside,
             qPrintable(where + QStringLiteral("the click inside the outline went through")));
}

void E2eWindow::outlineStepsByOneScreenPixel_data() {
    QTest::addColumn<qreal>("scale");
    QTest::newRow("1.5x") << 1.5;
    QTest::newRow("2x") << 2.0;
}

// The outline is cut in the screen's pixels: it follows the circle row by row, where an outline cut
// in the window's pixels and scaled would step by two rows and two columns at 2x.
void E2eWindow::outlineStepsByOneScreenPixel() {
    QFETCH(qreal, scale);
    StartProgram(scale);
    if (QTest::currentTestFailed()) return;
    for (const bool right : {false, true}) {
        for (const bool bottom : {false, true}) {
            for (const int row : {1, int(6 * scale)}) {
                CheckOutlineStep(right, bottom, row);
                if (QTest::currentTestFailed()) return;
            }
        }
    }
}

QString E2eWindow::CardMismatch(const QImage& card) const {
    return e2e::CardMismatch(x_->Grab(trainer_.Geometry()).convertToFormat(QImage::Format_RGB32), card,
                             trainer_.Scale());
}

void E2eWindow::showsTheCardBehindItsControls_data() {
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<bool>("compositor");
    QTest::newRow("1x: the stored JPEG") << 1.0 << false;
    QTest::newRow("1.5x: painted for the screen") << 1.5 << false;
    QTest::newRow("2x: painted for the screen") << 2.0 << false;
    // Drawn with an alpha channel, and the same on the screen.
    QTest::newRow("1x under a compositor") << 1.0 << true;
    QTest::newRow("2x under a compositor") << 2.0 << true;
}

// The card is drawn 1:1 in screen pixels from the window's corner under everything: wherever no
// opaque control or text stands, the screen holds the card's own pixels (at 1x the embedded
// picture's), and its colours are the card's.
void E2eWindow::showsTheCardBehindItsControls() {
    QFETCH(qreal, scale);
    QFETCH(bool, compositor);
    if (compositor) {
        UseOwnScreen(kLargeScreen);
        if (QTest::currentTestFailed()) return;
        StartCompositor();
        if (QTest::currentTestFailed()) return;
    }
    StartProgram(scale);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(StoredCard().size(), QSize(393, 612));
    // Under a compositor the screen shows the window once the compositor has drawn it.
    QString mismatch;
    QVERIFY2(WaitUntil([&] { return (mismatch = CardMismatch()).isEmpty(); }), qPrintable(mismatch));

    const QImage screen = x_->Grab(trainer_.Geometry()).convertToFormat(QImage::Format_RGB32);
    const auto near = [](QRgb actual, QRgb expected) {
        return std::abs(qRed(actual) - qRed(expected)) <= 48 &&
               std::abs(qGreen(actual) - qGreen(expected)) <= 48 &&
               std::abs(qBlue(actual) - qBlue(expected)) <= 48;
    };
    const auto at = [&](int x, int y) { return screen.pixel((QPointF(x, y) * scale).toPoint()); };
    const QRgb blue = qRgb(85, 143, 212);
    QVERIFY(near(at(196, 300), qRgb(255, 255, 255)));  // inside the card
    QVERIFY(near(at(1, 300), blue));                   // left frame
    QVERIFY(near(at(391, 300), blue));                 // right frame
    QVERIFY(near(at(196, 1), blue));                   // the single top line
    QVERIFY(near(at(4, 605), qRgb(240, 244, 250)));    // the bottom-left wedge

    // The problem stands over the card: dark glyphs, and the card between them.
    const QImage problem =
        screen.copy(OnScreen(QRect(20, 125, 300, 41)).translated(-trainer_.Geometry().topLeft()));
    QVERIFY(e2e::CountDarkPixels(problem) > 50);
    const QRgb cardInside = CardAt(scale).pixel((QPointF(60, 170) * scale).toPoint());
    QVERIFY(e2e::CountPixels(problem, cardInside) > problem.width() * problem.height() / 2);
}

void E2eWindow::staysRoundWhenACompositorStartsOrStops_data() {
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<bool>("starts");
    QTest::newRow("1x, starts after the window opened") << 1.0 << true;
    QTest::newRow("2x, starts after the window opened") << 2.0 << true;
    QTest::newRow("1x, stops while the window is open") << 1.0 << false;
    QTest::newRow("2x, stops while the window is open") << 2.0 << false;
}

// The window keeps the visual it was created with: a compositor that comes later keeps to its cut
// outline, and once the compositor is gone the server shows its colours without their alpha, the
// outline cut as before.
void E2eWindow::staysRoundWhenACompositorStartsOrStops() {
    QFETCH(qreal, scale);
    QFETCH(bool, starts);
    UseOwnScreen(kLargeScreen);
    if (QTest::currentTestFailed()) return;
    if (!starts) StartCompositor();
    if (QTest::currentTestFailed()) return;
    StartProgram(scale);
    if (QTest::currentTestFailed()) return;
    if (starts) {
        StartCompositor();
    } else {
        StopCompositor();
    }
    if (QTest::currentTestFailed()) return;
    QString mismatch;
    QVERIFY2(WaitUntil([&] { return (mismatch = CardMismatch()).isEmpty(); }), qPrintable(mismatch));
    CheckOutlineStep(false, false, 1);
    if (QTest::currentTestFailed()) return;
    CheckOutlineStep(true, true, int(6 * scale));
}

// A desktop that changes its scale while the program runs (through the settings manager, as GNOME
// and KDE do): the window takes its size and place at the new scale, with the card and the outline
// made for it, and at 1x again the stored card. At 2x it then shows what it shows when it starts
// at 2x, but for the problem drawn.
void E2eWindow::followsANewScaleOfItsScreen() {
    UseOwnScreen(kLargeScreen);
    if (QTest::currentTestFailed()) return;
    x_->PublishXftDpi(96);
    StartProgram();
    if (QTest::currentTestFailed()) return;
    QCOMPARE(trainer_.Geometry(), QRect(120, 40, 393, 612));

    QImage switched;
    for (const auto& [dpi, scale, geometry] :
         {std::tuple{192, 2.0, QRect(240, 80, 786, 1224)}, std::tuple{96, 1.0, QRect(120, 40, 393, 612)}}) {
        x_->PublishXftDpi(dpi);
        // Captured by a name of its own: clang before 16 cannot capture a structured binding.
        QVERIFY2(
            WaitUntil([&, &wanted = geometry] { return x_->Geometry(trainer_.Window()) == wanted; }),
            qPrintable(QStringLiteral("at %1 dpi the window is not where it would have opened").arg(dpi)));
        trainer_.Rescaled(scale);
        QString mismatch;
        QVERIFY2(WaitUntil([&] { return (mismatch = CardMismatch()).isEmpty(); }),
                 qPrintable(QStringLiteral("at %1 dpi: %2").arg(dpi).arg(mismatch)));
        CheckOutlineStep(false, false, 1);
        if (QTest::currentTestFailed()) return;
        CheckOutlineStep(true, true, int(6 * scale));
        if (QTest::currentTestFailed()) return;
        if (scale == 2) switched = x_->Grab(trainer_.Geometry()).convertToFormat(QImage::Format_RGB32);
    }

    trainer_.Stop();
    StartProgram(2);
    if (QTest::currentTestFailed()) return;
    QImage started;
    const QRect problemLine = OnScreen(QRect(16, 95, 377, 82)).translated(-trainer_.Geometry().topLeft());
    const auto problemBlanked = [&](QImage image) {
        QPainter(&image).fillRect(problemLine, Qt::black);
        return image;
    };
    // Repainted in full once the problem line shows, which StartProgram waited for.
    started = x_->Grab(trainer_.Geometry()).convertToFormat(QImage::Format_RGB32);

    QVERIFY2(problemBlanked(switched) == problemBlanked(started),
             "after the change to 2x the window differs from one started at 2x");
}

// A desktop that gives its scale in the server's resources (Xft.dpi, as xrdb sets it) when the
// program starts: the window opens at that scale, with the card made for it.
void E2eWindow::takesTheScaleOfTheDesktopsResources_data() {
    QTest::addColumn<QByteArray>("resources");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("144 dpi: 1.5x") << QByteArray("Xft.antialias:\t1\nXft.dpi:\t144\n") << 1.5
                                   << QRect(180, 60, 590, 918);
    QTest::newRow("192 dpi: 2x") << QByteArray("Xft.dpi:\t192\n") << 2.0 << QRect(240, 80, 786, 1224);
    QTest::newRow("other resources only: 1x")
        << QByteArray("Xft.antialias:\t1\n") << 1.0 << QRect(120, 40, 393, 612);
}

void E2eWindow::takesTheScaleOfTheDesktopsResources() {
    QFETCH(QByteArray, resources);
    QFETCH(qreal, scale);
    QFETCH(QRect, geometry);
    UseOwnScreen(kLargeScreen);
    if (QTest::currentTestFailed()) return;
    x_->SetResources(resources);
    Launch launch;
    launch.desktopScale = true;
    StartProgram(scale, launch);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(trainer_.Geometry(), geometry);
    QString mismatch;
    QVERIFY2(WaitUntil([&] { return (mismatch = CardMismatch()).isEmpty(); }), qPrintable(mismatch));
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
    QVERIFY2(trainer_.Focus(), "the window did not get the keyboard focus");
    QVERIFY(x_->TapKey(XK_7));
    // Input is handled in order: once the clicked 1 shows, the key has been dealt with. One
    // backspace then clears the answer only if the key added nothing to it.
    x_->Click(OnScreen(kDigit1.center()));
    QVERIFY2(WaitUntil([&] { return Problem() != blank; }), "clicking the 1 button typed nothing");
    x_->Click(OnScreen(kBackspace.center()));
    QVERIFY2(WaitUntil([&] { return Problem() == blank; }),
             "one backspace did not clear the answer: the keyboard digit was entered too");
}

void E2eWindow::closes_data() { e2e::ProgramWindow::CloseRows(); }

void E2eWindow::closes() {
    QFETCH(bool, byKey);
    StartProgram();
    if (QTest::currentTestFailed()) return;
    trainer_.Close(byKey, [&] { trainer_.Click(e2e::ProgramWindow::kExit.center()); });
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

// As the first client of a server (a kiosk session, xinit), the program must never leave the
// server without a connection of its own before its window maps: a server that loses its last
// client resets, and a connection arriving during the reset is refused.
void E2eWindow::holdsAConnectionToItsServerThroughout() {
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    QVERIFY2(!strace.isEmpty(), "strace is not on PATH (Debian package strace)");
    std::unique_ptr<e2e::LoneServer> server;
    try {
        server = std::make_unique<e2e::LoneServer>();
    } catch (const std::exception& fault) {
        QFAIL(fault.what());
    }
    QTemporaryDir traceDir;
    QVERIFY(traceDir.isValid());
    const QString trace = traceDir.filePath(QStringLiteral("trace"));
    QProcess tracer;
    const QString failure = StartAlone(
        *server, tracer, strace,
        kTraceOptions + QStringList{QStringLiteral("-o"), trace, QStringLiteral(UMN_PROGRAM)}, Environment());
    // The program, strace's child, is ended at once: no close of its own follows in the record.
    qint64 pid = 0;
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(tracer.processId()));
    if (children.open(QIODevice::ReadOnly))
        pid = children.readAll().trimmed().split(' ').front().toLongLong();
    if (pid > 0) ::kill(pid_t(pid), SIGKILL);
    if (!tracer.waitForFinished(kPatienceMs)) {
        tracer.kill();
        tracer.waitForFinished(kPatienceMs);
    }
    QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("under strace the program ") + failure));
    QVERIFY2(pid > 0, "strace had no child");
    const QString gap = MomentWithoutConnection(trace, pid, server->DisplayName());
    QVERIFY2(gap.isEmpty(), qPrintable(gap));
}

// The guard against the reset itself: started again and again as the only client of a fresh
// server, the program shows its window every time.
void E2eWindow::startsAsTheServersOnlyClient() {
    constexpr int kStarts = 50;
    for (int start = 1; start <= kStarts; ++start) {
        std::unique_ptr<e2e::LoneServer> server;
        try {
            server = std::make_unique<e2e::LoneServer>();
        } catch (const std::exception& fault) {
            QFAIL(fault.what());
        }
        QProcess alone;
        const QString failure = StartAlone(*server, alone, QStringLiteral(UMN_PROGRAM), {}, Environment());
        alone.kill();
        alone.waitForFinished(kPatienceMs);
        QVERIFY2(failure.isEmpty(),
                 qPrintable(
                     QStringLiteral("start %1 of %2: the program %3").arg(start).arg(kStarts).arg(failure)));
    }
}

// A Qt without its JPEG reader, the imageformats plugin qjpeg, which a trimmed installation may
// lack: the program runs beside a qt.conf whose plugin folder has everything but imageformats.
// The window then shows the card's own drawing, which the JPEG was made from, and says why.
void E2eWindow::paintsItsCardWithoutTheJpegReader() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Qt's own plugin folder, among the places it looks for plugins (Qt 5 and Qt 6 name it by
    // different calls of QLibraryInfo).
    QDir plugins;
    for (const QString& path : QCoreApplication::libraryPaths()) {
        if (QDir(path).exists(QStringLiteral("imageformats"))) plugins.setPath(path);
    }
    QVERIFY2(plugins.exists(QStringLiteral("imageformats")), "Qt has no imageformats folder to leave out");
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("plugins")));
    for (const QString& folder : plugins.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (folder == QLatin1String("imageformats")) continue;
        QVERIFY(QFile::link(plugins.filePath(folder), dir.filePath(QStringLiteral("plugins/") + folder)));
    }
    const QString program = dir.filePath(QFileInfo(QStringLiteral(UMN_PROGRAM)).fileName());
    QVERIFY(QFile::copy(QStringLiteral(UMN_PROGRAM), program));
    QFile conf(dir.filePath(QStringLiteral("qt.conf")));
    QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Text));
    conf.write(QStringLiteral("[Paths]\nPlugins=%1\n").arg(dir.filePath(QStringLiteral("plugins"))).toUtf8());
    conf.close();

    StartProgram(1, {program, {}, true});
    if (QTest::currentTestFailed()) return;
    QCOMPARE(trainer_.Geometry(), QRect(120, 40, 393, 612));
    // Exactly the drawing at 1x, which differs from the stored JPEG: the JPEG was not read.
    const QImage painted = assets::PaintCard(1).convertToFormat(QImage::Format_RGB32);
    const QString mismatch = CardMismatch(painted);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    QVERIFY(painted != StoredCard());
    // And it is the card the pupil knows: the stored JPEG but for its compression noise.
    const QImage stored = StoredCard();
    double difference = 0;
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            const QRgb a = painted.pixel(x, y), b = stored.pixel(x, y);
            difference +=
                std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    }
    const double mean = difference / (3.0 * painted.width() * painted.height());
    QVERIFY2(mean <= 8,
             qPrintable(QStringLiteral("the drawing is %1 a channel off the JPEG on average").arg(mean)));

    trainer_.CloseWithEsc();
    if (QTest::currentTestFailed()) return;
    const QString problem = OneLineProblem(QString::fromUtf8(trainer_.Process().readAllStandardError()),
                                           {QStringLiteral("JPEG")});
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void E2eWindow::saysWhichFontsAreMissing_data() {
    QTest::addColumn<QString>("fontDir");  // the only fonts fontconfig is given
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<QStringList>("named");
    // Every glyph would be a box: nothing on the window could be read.
    QTest::newRow("no font at all") << QString() << false << QStringList();
    QTest::newRow("only DejaVu") << QStringLiteral("/usr/share/fonts/truetype/dejavu") << true
                                 << QStringList{QStringLiteral("Liberation Serif"),
                                                QStringLiteral("Liberation Sans"), QStringLiteral("Carlito")};
}

void E2eWindow::saysWhichFontsAreMissing() {
    QFETCH(QString, fontDir);
    QFETCH(bool, goesOn);
    QFETCH(QStringList, named);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (fontDir.isNull()) {
        fontDir = dir.filePath(QStringLiteral("no-fonts"));
        QVERIFY(QDir().mkdir(fontDir));
    }
    QVERIFY2(QDir(fontDir).exists(),
             qPrintable(fontDir + QStringLiteral(" is missing (Debian package fonts-dejavu-core)")));
    const QString config = FontconfigFile(dir, fontDir);
    QVERIFY(!config.isEmpty());
    const QString variable = QStringLiteral("FONTCONFIG_FILE=") + config;
    if (goesOn) {
        StartProgram(1, {QStringLiteral(UMN_PROGRAM), {variable}, true});
        if (QTest::currentTestFailed()) return;
        trainer_.CloseWithEsc();
        if (QTest::currentTestFailed()) return;
    } else {
        QProcessEnvironment environment = Environment();
        environment.insert(QStringLiteral("DISPLAY"), x_->DisplayName());
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), config);
        trainer_.Process().setProcessEnvironment(environment);
        trainer_.Process().setProcessChannelMode(QProcess::SeparateChannels);
        trainer_.Process().start(QStringLiteral(UMN_PROGRAM), {});
        QVERIFY2(trainer_.Process().waitForStarted(kPatienceMs),
                 qPrintable(trainer_.Process().errorString()));
        QVERIFY2(trainer_.Process().waitForFinished(kPatienceMs), "the program neither gave up nor ended");
        QCOMPARE(trainer_.Process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(trainer_.Process().exitCode(), 1);
    }
    const QString problem =
        OneLineProblem(QString::fromUtf8(trainer_.Process().readAllStandardError()), named);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

QTEST_GUILESS_MAIN(E2eWindow)
#include "tst_e2e_window.moc"

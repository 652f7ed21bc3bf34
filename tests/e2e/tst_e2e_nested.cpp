// The built program on the Xwayland of a Wayland compositor, weston or sway, nested in a private Xvfb
// through the compositor's X11 backend: watched only through what the compositor shows on the Xvfb.
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

#include "XSession.h"

using e2e::kPatience;
using e2e::WaitUntil;

namespace {

constexpr int kPatienceMs = static_cast<int>(kPatience.count());

// The compositor's output fills the Xvfb screen. The window is looked for away from the cursors:
// weston draws its own at the output's top left, sway its at the pointer, which waits at the
// bottom right.
constexpr QSize kOutput{1600, 1400};
constexpr QPoint kParking{1599, 1399};
constexpr QRect kSearched{0, 0, 1500, 1350};
constexpr QRect kWestonCursor{0, 0, 64, 64};  // at 2x too

// The compositors' desktop is magenta, which weston's shadow around a window darkens.
bool ShowsDesktop(QRgb pixel) {
    return qGreen(pixel) < 40 && std::abs(qRed(pixel) - qBlue(pixel)) < 24 && qRed(pixel) > 96;
}
// Every colour of the card has much green in it, the desktop none.
bool ShowsCard(QRgb pixel) { return qGreen(pixel) > 96; }

// sway will not run as root; there it and the program run as nobody.
bool AsNobody(const QString& compositor) { return compositor == QLatin1String("sway") && geteuid() == 0; }
const QStringList kNobody{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                          QStringLiteral("--clear-groups")};

}  // namespace

class E2eNested : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void opensRoundAtItsPlace_data();
    void opensRoundAtItsPlace();

private:
    // Starts the compositor on its own Xvfb and waits for its Xwayland's display name; fails the
    // test with one line when it cannot.
    void StartCompositor(const QString& compositor, int scale);
    void StartCommand(QProcess& process, const QString& compositor, const QString& program,
                      QStringList arguments);

    std::unique_ptr<e2e::XSession> x_;
    std::unique_ptr<QTemporaryDir> runtimeDir_;
    QProcessEnvironment environment_;
    QProcess compositor_;
    QProcess program_;
    QString xwayland_;
};

void E2eNested::cleanup() {
    // Asked to end, so that the compositor takes its Xwayland down and removes its lock file and
    // socket, which would otherwise stand in the next one's way.
    for (QProcess* process : {&program_, &compositor_}) {
        if (process->state() == QProcess::NotRunning) continue;
        process->terminate();
        if (!process->waitForFinished(kPatienceMs)) {
            process->kill();
            process->waitForFinished(kPatienceMs);
        }
    }
    x_.reset();
    runtimeDir_.reset();
}

void E2eNested::StartCommand(QProcess& process, const QString& compositor, const QString& program,
                             QStringList arguments) {
    process.setProcessEnvironment(environment_);
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (AsNobody(compositor)) {
        process.start(QStringLiteral("setpriv"), kNobody + QStringList{program} + arguments);
    } else {
        process.start(program, arguments);
    }
}

void E2eNested::StartCompositor(const QString& compositor, int scale) {
    if (QStandardPaths::findExecutable(compositor).isEmpty()) {
        QFAIL(
            qPrintable(compositor + QStringLiteral(" is not installed (scripts/setup --tests installs it)")));
    }
    try {
        x_ = std::make_unique<e2e::XSession>(kOutput);
    } catch (const std::exception& fault) {
        QFAIL(fault.what());
    }
    runtimeDir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(runtimeDir_->isValid());
    const QString dir = runtimeDir_->path();
    if (AsNobody(compositor)) QVERIFY(chown(QFile::encodeName(dir).constData(), 65534, 65534) == 0);

    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment_.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment_.insert(QStringLiteral("DISPLAY"), x_->DisplayName());
    environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir);
    environment_.insert(QStringLiteral("HOME"), dir);
    const QSize logical = kOutput / scale;
    const QString config = dir + QStringLiteral("/config");
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QStringList arguments;
    // Where sway writes its Xwayland's display name; weston logs it.
    const QString displayFile = dir + QStringLiteral("/display");
    if (compositor == QLatin1String("weston")) {
        file.write(
            "[shell]\nbackground-color=0xffff00ff\npanel-position=none\nstartup-animation=none\n"
            "animation=none\nclose-animation=none\nfocus-animation=none\n");
        arguments = QStringList{QStringLiteral("--backend=x11-backend.so"),
                                QStringLiteral("--xwayland"),
                                QStringLiteral("--width=%1").arg(logical.width()),
                                QStringLiteral("--height=%1").arg(logical.height()),
                                QStringLiteral("--scale=%1").arg(scale),
                                QStringLiteral("--idle-time=0"),
                                QStringLiteral("--config=") + config};
    } else {
        file.write(QStringLiteral("xwayland enable\noutput * bg #ff00ff solid_color\n"
                                  "output X11-1 mode %1x%2 scale %3\nexec sh -c 'echo $DISPLAY > %4'\n")
                       .arg(kOutput.width())
                       .arg(kOutput.height())
                       .arg(scale)
                       .arg(displayFile)
                       .toUtf8());
        arguments = QStringList{QStringLiteral("-c"), config};
        environment_.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("x11"));
        environment_.insert(QStringLiteral("WLR_X11_OUTPUTS"), QStringLiteral("1"));
        environment_.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
        environment_.insert(QStringLiteral("WLR_NO_HARDWARE_CURSORS"), QStringLiteral("1"));
    }
    file.close();
    if (AsNobody(compositor)) {
        QVERIFY(chown(QFile::encodeName(config).constData(), 65534, 65534) == 0);
    }
    StartCommand(compositor_, compositor, compositor, arguments);
    QVERIFY2(compositor_.waitForStarted(kPatienceMs),
             qPrintable(compositor + QStringLiteral(" cannot start: ") + compositor_.errorString()));

    QString log;
    const QRegularExpression listening(QStringLiteral("xserver listening on display (:\\d+)"));
    const bool up = WaitUntil([&] {
        log += QString::fromLocal8Bit(compositor_.readAll());
        if (compositor == QLatin1String("weston")) {
            xwayland_ = listening.match(log).captured(1);
        } else {
            QFile named(displayFile);
            if (named.open(QIODevice::ReadOnly)) xwayland_ = QString::fromLatin1(named.readAll()).trimmed();
        }
        return !xwayland_.isEmpty() || compositor_.state() == QProcess::NotRunning;
    });
    if (!up || xwayland_.isEmpty()) {
        const QStringList lines = log.trimmed().split(QLatin1Char('\n'));
        QFAIL(qPrintable(compositor + QStringLiteral(" did not start its Xwayland: ") + lines.last()));
    }
    x_->MovePointer(kParking);
}

void E2eNested::opensRoundAtItsPlace_data() {
    QTest::addColumn<QString>("compositor");
    QTest::addColumn<int>("outputScale");
    QTest::addColumn<int>("programScale");  // QT_SCALE_FACTOR
    QTest::addColumn<QRect>("window");      // in the output's pixels; sway centres it, so no place
    QTest::newRow("weston") << QStringLiteral("weston") << 1 << 1 << QRect(120, 40, 393, 612);
    // weston places a window where it was created: at 2x too, that must be its place.
    QTest::newRow("weston, the program at 2x")
        << QStringLiteral("weston") << 1 << 2 << QRect(240, 80, 786, 1224);
    // Xwayland's pixels are the output's logical ones, which weston scales.
    QTest::newRow("weston at 2x") << QStringLiteral("weston") << 2 << 1 << QRect(240, 80, 786, 1224);
    QTest::newRow("sway") << QStringLiteral("sway") << 1 << 1 << QRect(QPoint(), QSize(393, 612));
    QTest::newRow("sway, the program at 2x")
        << QStringLiteral("sway") << 1 << 2 << QRect(QPoint(), QSize(786, 1224));
    QTest::newRow("sway at 2x") << QStringLiteral("sway") << 2 << 1 << QRect(QPoint(), QSize(786, 1224));
}

// Where the compositor draws an X window in full, whatever its outline, the corners are transparent
// pixels too: the desktop shows there, not black.
void E2eNested::opensRoundAtItsPlace() {
    QFETCH(QString, compositor);
    QFETCH(int, outputScale);
    QFETCH(int, programScale);
    QFETCH(QRect, window);
    StartCompositor(compositor, outputScale);
    if (QTest::currentTestFailed()) return;

    QProcessEnvironment programEnvironment = environment_;
    programEnvironment.insert(QStringLiteral("DISPLAY"), xwayland_);
    if (programScale != 1)
        programEnvironment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(programScale));
    // nobody may not reach the build folder (a clone under root's home): it runs a copy of its own.
    QString program = QStringLiteral(UMN_PROGRAM);
    if (AsNobody(compositor)) {
        const QString copy = runtimeDir_->path() + QStringLiteral("/umnozhenie");
        QVERIFY(QFile::copy(program, copy));
        program = copy;
    }
    std::swap(environment_, programEnvironment);
    StartCommand(program_, compositor, program, {});
    std::swap(environment_, programEnvironment);
    QVERIFY2(program_.waitForStarted(kPatienceMs), qPrintable(program_.errorString()));

    // The window is the card's pixels on the desktop, within the output; at 2x in weston's own
    // scaling its edges blend with the desktop.
    const int slack = outputScale == 1 ? 0 : 1;
    QRect shown;
    const auto cardStands = [&] {
        if (program_.state() == QProcess::NotRunning) return true;
        const QImage screen = x_->Grab(kSearched).convertToFormat(QImage::Format_RGB32);
        int left = screen.width(), top = screen.height(), right = -1, bottom = -1;
        for (int y = 0; y < screen.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
            for (int x = 0; x < screen.width(); ++x) {
                if (!ShowsCard(line[x]) || kWestonCursor.contains(x, y)) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        const QRect card(QPoint(left, top), QPoint(right, bottom));
        shown = card;
        const QSize off = card.size() - window.size();
        return std::abs(off.width()) <= slack && std::abs(off.height()) <= slack &&
               (window.topLeft().isNull() ||
                (card.topLeft() - window.topLeft()).manhattanLength() <= 2 * slack);
    };
    // weston starts its Xwayland only when the program first connects, which on a busy machine
    // took longer than the usual patience.
    const bool standing = WaitUntil(cardStands, 3 * kPatience);
    QVERIFY2(program_.state() == QProcess::Running,
             qPrintable(QStringLiteral("the program ended: ") + QString::fromLocal8Bit(program_.readAll()) +
                        QString::fromLocal8Bit(compositor_.readAll())));
    QVERIFY2(standing, qPrintable(QStringLiteral("the window stands at %1,%2 in %3x%4")
                                      .arg(shown.x())
                                      .arg(shown.y())
                                      .arg(shown.width())
                                      .arg(shown.height())));

    const int scale = outputScale * programScale;
    const QImage screen = x_->Grab(shown).convertToFormat(QImage::Format_RGB32);
    for (const bool right : {false, true}) {
        for (const bool bottom : {false, true}) {
            const auto at = [&](int in) {
                return screen.pixel(right ? screen.width() - 1 - in : in,
                                    bottom ? screen.height() - 1 - in : in);
            };
            const QString where = QStringLiteral("%1 %2 corner: ")
                                      .arg(bottom ? QStringLiteral("bottom") : QStringLiteral("top"),
                                           right ? QStringLiteral("right") : QStringLiteral("left"));
            QVERIFY2(ShowsDesktop(at(1)),
                     qPrintable(where + QStringLiteral("the desktop does not show, but #") +
                                QString::number(at(1) & 0xffffff, 16)));
            QVERIFY2(ShowsCard(at(6 * scale)),
                     qPrintable(where + QStringLiteral("no card inside the outline")));
        }
    }
}

QTEST_GUILESS_MAIN(E2eNested)
#include "tst_e2e_nested.moc"

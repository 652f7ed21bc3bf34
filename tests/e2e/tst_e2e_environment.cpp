// The built program in environments it cannot use as given: scale factors it cannot be drawn at,
// too little memory, a screen of too few colours. Each ends in one line and either a window that
// works at scale 1 or an exit with status 1; never a crash, an abort or a wait for ever.
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "ProgramWindow.h"
#include "XSession.h"

using e2e::kPatience;
using e2e::WaitUntil;
using e2e::XSession;

namespace {

constexpr int kPatienceMs = static_cast<int>(kPatience.count());
constexpr QSize kScreen{2560, 1600};
constexpr QRect kAtScale1{120, 40, 393, 612};
constexpr bool kSanitized = UMN_SANITIZED;

struct Outcome {
    QProcess::ExitStatus status = QProcess::NormalExit;
    int code = -1;
    QString errors;
};

// What the program said on standard error, without the lines of Qt's own that any start may print
// and a sanitizer's reports, which fail the run anyway.
QStringList OwnLines(const QString& errors) {
    QStringList own;
    for (const QString& line : errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("umnozhenie: "))) own << line;
    }
    return own;
}

}  // namespace

class E2eEnvironment : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void scaleSettings_data();
    void scaleSettings();
    void littleMemory_data();
    void littleMemory();
    void paletteScreen();

private:
    QProcessEnvironment Environment(const XSession& x) const;
    // Starts the program, with a limit on its address space in KiB where one is given.
    void Start(e2e::ProgramWindow& program, const QProcessEnvironment& environment, int addressSpaceKiB = 0);
    // The program's window at that place, then a click on "Выход" ending it with status 0.
    void ExpectWindowThatWorks(e2e::ProgramWindow& program, const QRect& geometry);

    QTemporaryDir runtimeDir_;
};

void E2eEnvironment::initTestCase() { QVERIFY(runtimeDir_.isValid()); }

QProcessEnvironment E2eEnvironment::Environment(const XSession& x) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR",
                             "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING"}) {
        environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_.path());
    environment.insert(QStringLiteral("DISPLAY"), x.DisplayName());
    return environment;
}

void E2eEnvironment::Start(e2e::ProgramWindow& program, const QProcessEnvironment& environment,
                           int addressSpaceKiB) {
    if (addressSpaceKiB > 0) {
        program.Launch(QStringLiteral("/bin/sh"),
                       {QStringLiteral("-c"), QStringLiteral("ulimit -v \"$1\" && exec \"$0\""),
                        QStringLiteral(UMN_PROGRAM), QString::number(addressSpaceKiB)},
                       environment, QProcess::SeparateChannels);
    } else {
        program.Launch(QStringLiteral(UMN_PROGRAM), {}, environment, QProcess::SeparateChannels);
    }
}

void E2eEnvironment::ExpectWindowThatWorks(e2e::ProgramWindow& program, const QRect& geometry) {
    program.AwaitWindow(geometry.width() / 393.0);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(program.Geometry(), geometry);
    program.Click(e2e::ProgramWindow::kExit.center());
    program.ExpectEndsWithStatus0();
}

// Each from outside: the variable Qt reads, the server's resources (Xft.dpi, as xrdb sets them),
// and the desktop's settings manager (Xft/DPI). Usable ones scale the window; the rest are named
// on one line and the window comes at scale 1.
void E2eEnvironment::scaleSettings_data() {
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QByteArray>("resources");
    QTest::addColumn<int>("settingsDpi");  // 0: no settings manager
    QTest::addColumn<QString>("setting");  // as the line names it; empty: no line
    QTest::addColumn<QRect>("geometry");

    const QStringList none;
    const QRect at2x(240, 80, 786, 1224);
    QTest::newRow("QT_SCALE_FACTOR=2: 2x")
        << QStringList{"QT_SCALE_FACTOR=2"} << QByteArray() << 0 << QString() << at2x;
    QTest::newRow("QT_SCALE_FACTOR=0")
        << QStringList{"QT_SCALE_FACTOR=0"} << QByteArray() << 0 << "QT_SCALE_FACTOR=0" << kAtScale1;
    QTest::newRow("QT_SCALE_FACTOR=-1")
        << QStringList{"QT_SCALE_FACTOR=-1"} << QByteArray() << 0 << "QT_SCALE_FACTOR=-1" << kAtScale1;
    QTest::newRow("QT_SCALE_FACTOR=1000: wider than X11 allows")
        << QStringList{"QT_SCALE_FACTOR=1000"} << QByteArray() << 0 << "QT_SCALE_FACTOR=1000" << kAtScale1;
    QTest::newRow("QT_SCALE_FACTOR=50: an image over 2 GiB")
        << QStringList{"QT_SCALE_FACTOR=50"} << QByteArray() << 0 << "QT_SCALE_FACTOR=50" << kAtScale1;
    QTest::newRow("QT_SCALE_FACTOR=abc")
        << QStringList{"QT_SCALE_FACTOR=abc"} << QByteArray() << 0 << "QT_SCALE_FACTOR=abc" << kAtScale1;
    QTest::newRow("QT_SCALE_FACTOR=nan")
        << QStringList{"QT_SCALE_FACTOR=nan"} << QByteArray() << 0 << "QT_SCALE_FACTOR=nan" << kAtScale1;
    QTest::newRow("QT_SCREEN_SCALE_FACTORS=2: 2x")
        << QStringList{"QT_SCREEN_SCALE_FACTORS=2"} << QByteArray() << 0 << QString() << at2x;
    QTest::newRow("QT_SCREEN_SCALE_FACTORS=0") << QStringList{"QT_SCREEN_SCALE_FACTORS=0"} << QByteArray()
                                               << 0 << "QT_SCREEN_SCALE_FACTORS=0" << kAtScale1;
    QTest::newRow("QT_SCREEN_SCALE_FACTORS by name, one negative")
        << QStringList{"QT_SCREEN_SCALE_FACTORS=screen=-1"} << QByteArray() << 0
        << "QT_SCREEN_SCALE_FACTORS=screen=-1" << kAtScale1;
    QTest::newRow("QT_SCALE_FACTOR=2 with QT_SCREEN_SCALE_FACTORS=30: 60 together")
        << QStringList{"QT_SCALE_FACTOR=2", "QT_SCREEN_SCALE_FACTORS=30"} << QByteArray() << 0
        << "QT_SCREEN_SCALE_FACTORS=30" << at2x;
    QTest::newRow("Xft.dpi 192: 2x") << none << QByteArray("Xft.dpi:\t192\n") << 0 << QString() << at2x;
    QTest::newRow("Xft.dpi 0") << none << QByteArray("Xft.dpi:\t0\n") << 0 << "Xft.dpi: 0" << kAtScale1;
    QTest::newRow("Xft.dpi -96") << none << QByteArray("Xft.dpi:\t-96\n") << 0 << "Xft.dpi: -96" << kAtScale1;
    QTest::newRow("Xft.dpi 96000") << none << QByteArray("Xft.antialias:\t1\nXft.dpi:\t96000\n") << 0
                                   << "Xft.dpi: 96000" << kAtScale1;
    QTest::newRow("QT_SCALE_FACTOR=2 with Xft.dpi 2400: 50 together")
        << QStringList{"QT_SCALE_FACTOR=2"} << QByteArray("Xft.dpi:\t2400\n") << 0 << "Xft.dpi: 2400" << at2x;
    QTest::newRow("Xft.dpi abc") << none << QByteArray("Xft.dpi:\tabc\n") << 0 << "Xft.dpi: abc" << kAtScale1;
    QTest::newRow("Xft/DPI 192: 2x") << none << QByteArray() << 192 << QString() << at2x;
    QTest::newRow("Xft/DPI 96000") << none << QByteArray() << 96000
                                   << "Xft/DPI " + QString::number(96000 * 1024) << kAtScale1;
    QTest::newRow("Xft/DPI -96") << none << QByteArray() << -96 << "Xft/DPI " + QString::number(-96 * 1024)
                                 << kAtScale1;
}

void E2eEnvironment::scaleSettings() {
    QFETCH(QStringList, variables);
    QFETCH(QByteArray, resources);
    QFETCH(int, settingsDpi);
    QFETCH(QString, setting);
    QFETCH(QRect, geometry);
    XSession x(kScreen);
    if (!resources.isEmpty()) x.SetResources(resources);
    if (settingsDpi != 0) x.PublishXftDpi(settingsDpi);
    QProcessEnvironment environment = Environment(x);
    for (const QString& variable : variables)
        environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    e2e::ProgramWindow program(x);
    Start(program, environment);
    if (QTest::currentTestFailed()) return;
    ExpectWindowThatWorks(program, geometry);
    if (QTest::currentTestFailed()) return;
    const QString errors = QString::fromLocal8Bit(program.Process().readAllStandardError());
    const QStringList own = OwnLines(errors);
    if (setting.isEmpty()) {
        QCOMPARE(own, QStringList());
    } else {
        QCOMPARE(own,
                 QStringList{QStringLiteral("umnozhenie: Масштаб ") + setting +
                             QStringLiteral(" не годится для окна тренажёра; окно показано в масштабе 1.")});
    }
}

// An address space too small for what the program needs: it says so on one line and ends with 1,
// or, where what it could get is enough, its window works. The smallest limits stop it before any
// code of its own runs (the loader's line, status 127), so they are left out.
void E2eEnvironment::littleMemory_data() {
    QTest::addColumn<int>("kib");
    for (int kib : {90'000, 120'000, 150'000, 200'000, 300'000, 500'000, 1'000'000, 2'000'000, 4'000'000})
        QTest::addRow("%d KiB", kib) << kib;
}

void E2eEnvironment::littleMemory() {
    QFETCH(int, kib);
    if (kSanitized)
        QSKIP("AddressSanitizer reserves terabytes of address space: no limit of ulimit -v leaves it room");
    XSession x(kScreen);
    e2e::ProgramWindow trainer(x);
    Start(trainer, Environment(x), kib);
    if (QTest::currentTestFailed()) return;
    QProcess& program = trainer.Process();
    QVERIFY2(WaitUntil([&] { return !trainer.Windows().empty() || program.state() == QProcess::NotRunning; }),
             "the program neither showed a window nor ended");
    if (program.state() == QProcess::Running) {
        qInfo("%d KiB: the window came", kib);
        ExpectWindowThatWorks(trainer, kAtScale1);
        return;
    }
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(program.exitCode() == 1,
             qPrintable(QStringLiteral("exit %1: %2").arg(program.exitCode()).arg(errors)));
    const QStringList own = OwnLines(errors);
    QVERIFY2(own.size() == 1, qPrintable(errors));
    qInfo("%d KiB: %s", kib, qPrintable(own.front()));
}

// A screen of 256 colours from a palette, which the window's card cannot be shown on.
void E2eEnvironment::paletteScreen() {
    XSession x(QSize(1024, 768), 8);
    e2e::ProgramWindow trainer(x);
    Start(trainer, Environment(x));
    if (QTest::currentTestFailed()) return;
    QProcess& program = trainer.Process();
    QVERIFY2(program.waitForFinished(kPatienceMs), "the program is still running");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(OwnLines(errors),
             QStringList{QStringLiteral("umnozhenie: Экран дисплея ") + x.DisplayName() +
                         QStringLiteral(" показывает 8 бит на точку: окну тренажёра нужно не "
                                        "меньше 15.")});
}

QTEST_GUILESS_MAIN(E2eEnvironment)
#include "tst_e2e_environment.moc"

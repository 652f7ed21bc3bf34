/*
 * Runs the program under test as a child process on the X display of x_, finds its single window
 * and later ends the process or checks that it ended by itself. Launch comes first, then
 * AwaitWindow, which fills window_, geometry_ and scale_; Stop kills what still runs and resets
 * those three. Failures are reported through QtTest macros, which return only from the method they
 * stand in, so a caller has to ask currentTestFailed() before its next step.
 */
#include "ProgramWindow.h"

#include <X11/keysym.h>

#include <QTest>
#include <algorithm>
#include <utility>

namespace e2e {

namespace {

// QProcess takes its waits as int milliseconds, not as a chrono duration.
constexpr int kPatienceMs = static_cast<int>(kPatience.count());

}  // namespace

std::vector<XWindow> ProgramWindow::Windows() const {
    std::vector<XWindow> windows = x_->MappedWindowsOf(process_.processId());
    // The class is tried only when the process id matches no window; with an empty class the list
    // stays empty.
    if (windows.empty() && !windowClass_.isEmpty()) windows = x_->MappedWindowsOfClass(windowClass_);
    // Wine's window for the input method, when it shows, is a single pixel.
    std::erase_if(windows, [&](XWindow window) {
        const QSize size = x_->Geometry(window).size();
        return size.width() <= 1 && size.height() <= 1;
    });
    return windows;
}

void ProgramWindow::Start(const QString& command, const QStringList& arguments,
                          QProcessEnvironment environment, QProcess::ProcessChannelMode channels, qreal scale,
                          std::chrono::milliseconds patience, const QString& windowClass) {
    Launch(command, arguments, std::move(environment), channels, windowClass);
    if (QTest::currentTestFailed()) return;
    AwaitWindow(scale, patience);
}

void ProgramWindow::Launch(const QString& command, const QStringList& arguments,
                           QProcessEnvironment environment, QProcess::ProcessChannelMode channels,
                           const QString& windowClass) {
    // The environment is this method's own copy, and insert replaces a DISPLAY the caller had set.
    environment.insert(QStringLiteral("DISPLAY"), x_->DisplayName());
    windowClass_ = windowClass;
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(channels);
    process_.start(command, arguments);
    QVERIFY2(process_.waitForStarted(kPatienceMs), qPrintable(process_.errorString()));
}

void ProgramWindow::AwaitWindow(qreal scale, std::chrono::milliseconds patience) {
    std::vector<XWindow> windows;
    QVERIFY2(WaitUntil(
                 [&] {
                     windows = Windows();
                     // An early exit ends the wait too, so a program that dies at once is reported
                     // with its error output, not after the full patience.
                     return !windows.empty() || process_.state() == QProcess::NotRunning;
                 },
                 patience),
             "the program showed no window");
    if (process_.state() != QProcess::Running) {
        // exitCode() means nothing after a crash, so a crash is shown as -1.
        const int status = process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
        QFAIL(
            qPrintable(QStringLiteral("the program ended, with status %1, instead of showing its window: %2")
                           .arg(status)
                           .arg(QString::fromLocal8Bit(process_.readAllStandardError()))));
    }
    // Two windows fail here as well: front() below must be the only candidate.
    QCOMPARE(windows.size(), std::size_t{1});
    scale_ = scale;
    window_ = windows.front();
    geometry_ = x_->Geometry(window_);
    // The problem is in place before the window first shows, so text in its frame means it is drawn.
    QVERIFY2(WaitUntil([&] { return CountDarkPixels(Grab(kProblemFrame)) > 50; }),
             "the window shows no problem");
}

void ProgramWindow::Stop() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(kPatienceMs);
    }
    window_ = 0;
    geometry_ = {};
    scale_ = 1;
}

bool ProgramWindow::Focus(XWindow window) {
    // Without a window manager nothing hands the focus over; given explicitly, it keeps the pointer
    // free and the outcome independent of where it happens to be.
    x_->SetInputFocus(window);
    // The server handles the request in its own time, hence the polling.
    return WaitUntil([&] { return x_->Focused() == window; });
}

void ProgramWindow::CloseWithEsc() {
    QVERIFY2(Focus(), "the window did not get the keyboard focus");
    QVERIFY(x_->TapKey(XK_Escape));
    ExpectEndsWithStatus0();
}

void ProgramWindow::CloseRows() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("Esc key") << true;
    QTest::newRow("exit button") << false;
}

void ProgramWindow::Close(bool byKey, const std::function<void()>& clickExit) {
    if (byKey) {
        CloseWithEsc();
        return;
    }
    clickExit();
    // If the click failed, the program was never told to end, and waiting for it would only add a
    // second failure.
    if (QTest::currentTestFailed()) return;
    ExpectEndsWithStatus0();
}

void ProgramWindow::ExpectEndsWithStatus0() {
    QVERIFY2(process_.waitForFinished(kPatienceMs), "the program is still running");
    QCOMPARE(process_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process_.exitCode(), 0);
}

}  // namespace e2e

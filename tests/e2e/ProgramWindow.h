#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <vector>

#include "XSession.h"

namespace e2e {

// The trainer's window seen from outside its process, as a pupil meets it: started on an XSession,
// found once it shows its problem, given the keyboard focus, clicked, and closed. Steps that fail
// fail the running QtTest function; callers check QTest::currentTestFailed() after them.
class ProgramWindow {
public:
    // Places within the window, in its own pixels.
    static constexpr QRect kProblemFrame{16, 120, 361, 55};
    static constexpr QRect kExit{264, 512, 113, 33};

    ProgramWindow() = default;
    explicit ProgramWindow(XSession& x) : x_(&x) {}
    ~ProgramWindow() { Stop(); }
    ProgramWindow(const ProgramWindow&) = delete;
    ProgramWindow& operator=(const ProgramWindow&) = delete;

    // Another server for the next start.
    void UseServer(XSession& x) { x_ = &x; }
    // Starts command on the server (DISPLAY is set here), then waits as AwaitWindow does.
    void Start(const QString& command, const QStringList& arguments, QProcessEnvironment environment,
               QProcess::ProcessChannelMode channels, qreal scale = 1,
               std::chrono::milliseconds patience = kPatience, const QString& windowClass = {});
    // Only starts it. windowClass, where given, also finds its windows by their WM_CLASS, for a
    // process that is not the one drawing them (Wine's).
    void Launch(const QString& command, const QStringList& arguments, QProcessEnvironment environment,
                QProcess::ProcessChannelMode channels, const QString& windowClass = {});
    // Waits until the program shows one window with its problem drawn; scale is the window's size
    // over its own pixels.
    void AwaitWindow(qreal scale = 1, std::chrono::milliseconds patience = kPatience);
    // Its viewable top-level windows.
    std::vector<XWindow> Windows() const;
    // After the window changed its scale, where it now stands.
    void Rescaled(qreal scale) {
        geometry_ = x_->Geometry(window_);
        scale_ = scale;
    }
    // Kills the program if it still runs.
    void Stop();

    [[nodiscard]] bool Focus() { return Focus(window_); }
    // Another of its windows, such as a message box.
    [[nodiscard]] bool Focus(XWindow window);
    void Click(QPoint inWindow) { x_->Click(OnScreen(inWindow)); }
    // Esc with the keyboard focus on the window, then the program must end with status 0.
    void CloseWithEsc();
    // The rows of a test that closes the window both ways a pupil does: a column "byKey".
    static void CloseRows();
    // Esc, or what clickExit does, then the program must end with status 0.
    void Close(bool byKey, const std::function<void()>& clickExit);
    void ExpectEndsWithStatus0();

    QPoint OnScreen(QPoint inWindow) const {
        return geometry_.topLeft() + (QPointF(inWindow) * scale_).toPoint();
    }
    QRect OnScreen(const QRect& inWindow) const {
        return {OnScreen(inWindow.topLeft()), (QSizeF(inWindow.size()) * scale_).toSize()};
    }
    QImage Grab(const QRect& inWindow) const { return x_->Grab(OnScreen(inWindow)); }

    QProcess& Process() { return process_; }
    XWindow Window() const { return window_; }
    // On the screen, in root coordinates.
    QRect Geometry() const { return geometry_; }
    qreal Scale() const { return scale_; }

private:
    XSession* x_ = nullptr;
    QProcess process_;
    QString windowClass_;
    XWindow window_ = 0;
    QRect geometry_;
    qreal scale_ = 1;
};

}  // namespace e2e

#pragma once

#include <QSize>
#include <memory>

// The trainer's start-up, shared by the program and its start-up benchmark.
namespace startup {

// Chooses the X11 platform when QT_QPA_PLATFORM is unset or names Wayland; any other choice is
// kept. On Windows there is nothing to choose.
void PreferX11();

// Checks that the chosen X display opens and has colours enough for the window. The check's
// connection stays open while this lives, to be ended once the application object has its own: an
// X server that loses its last client resets, and Qt's connection would arrive during the reset.
// On Windows there is nothing to check.
class DisplayCheck {
public:
    DisplayCheck();
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    // False, after printing the one line that says why, when there is no display or its screen
    // shows too few colours.
    bool Ready() const { return ready_; }

    // Before the application object: where the desktop's scale shows in the platform's DPI, has
    // Qt scale the window by it (forms::qt::ScaleByPlatformDpi), unless a window of `window`
    // logical pixels could not be drawn at that scale, which is said on one line.
    void ScaleByDesktop(QSize window) const;

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
    bool ready_ = true;
};

// The main window's size in its own pixels, as its layout gives it.
QSize MainWindowSize();

// With the application object constructed, where the program's address space is limited: whether
// the threads that Qt may start later can be (one for the accessibility bus, those of its thread
// pools); false, after printing the one line that says why, where they cannot.
bool ThreadsStart();

// Whether the program's address space has a limit (ulimit -v), which threads may run into.
bool AddressSpaceLimited();

// Every thread allocates from the one heap from here on: under a limit on the address space, the
// C library would otherwise reserve 64 MiB of it for the heap of each new thread.
void ShareOneHeap();

// From here to the end of the run a fatal error of Qt's, or memory running out, prints one line and
// exits with status 1 instead of aborting with a core dump.
void ExitOnFatalError();

// With the application object constructed: false, after printing why, when there is no font to
// draw any text with; when the free fonts the layout is mapped to are missing, prints a line naming
// them and goes on with what Qt finds instead.
bool FontsReady();

// With the application object constructed: create the main window into Form1.
void CreateMainWindow();

}  // namespace startup

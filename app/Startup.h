#pragma once

class QString;

// The trainer's start-up, shared by the program and its start-up benchmark.
namespace startup {

// Chooses the X11 platform unless the user chose another, and checks that its display opens.
// False, after printing the one line that says why, when there is none. On Windows, always true.
// Where the desktop's scale shows in the platform's DPI, it has Qt scale the window by it
// (forms::qt::ScaleByPlatformDpi).
bool DisplayReady();

// From here to the end of the run a fatal error of Qt's prints one line and exits with status 1
// instead of aborting with a core dump.
void ExitOnFatalError();

// Says why the program cannot go on: one line on standard error, after the program's name.
void ReportFatal(const QString& line);

// With the application object constructed: create the main window into Form1.
void CreateMainWindow();

}  // namespace startup

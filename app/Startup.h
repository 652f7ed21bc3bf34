#pragma once

// The trainer's start-up, shared by the program and its start-up benchmark.
namespace startup {

// False, after printing the one line that says why, when there is no display to open.
bool DisplayReady();

// With the application object constructed: initialise it and create the main window into Form1.
void CreateMainWindow();

}  // namespace startup

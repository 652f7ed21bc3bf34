#include <optional>

#include "app/Scale.h"
#include "app/Startup.h"
#include "forms/Application.h"

int main(int argc, char** argv) {
    startup::DropUnusableScaleFactors(startup::MainWindowSize());
    startup::PreferX11();
    std::optional<startup::DisplayCheck> display(std::in_place);
    if (!display->Ready()) return 1;
    display->ScaleByDesktop(startup::MainWindowSize());
    startup::ExitOnFatalError();
    // Qt's application object is ready once constructed: there is nothing more to initialise.
    forms::TApplication application(argc, argv);
    // Qt holds a connection of its own to the display from here on.
    display.reset();
    if (!startup::FontsReady() || !startup::ThreadsStart()) return 1;
    startup::CreateMainWindow();
    return forms::Application->Run();
}

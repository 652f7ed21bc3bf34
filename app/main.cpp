#include <optional>

#include "app/Startup.h"
#include "forms/Application.h"

int main(int argc, char** argv) {
    std::optional<startup::DisplayCheck> display(std::in_place);
    if (!display->Ready()) return 1;
    startup::ExitOnFatalError();
    // Qt's application object is ready once constructed: there is nothing more to initialise.
    forms::TApplication application(argc, argv);
    // Qt holds a connection of its own to the display from here on.
    display.reset();
    if (!startup::FontsReady()) return 1;
    startup::CreateMainWindow();
    return forms::Application->Run();
}

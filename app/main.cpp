#include "app/Startup.h"
#include "forms/Application.h"

int main(int argc, char** argv) {
    if (!startup::DisplayReady()) return 1;
    startup::ExitOnFatalError();
    // Qt's application object is ready once constructed: there is nothing more to initialise.
    forms::TApplication application(argc, argv);
    startup::CreateMainWindow();
    return forms::Application->Run();
}

#include "app/Startup.h"
#include "forms/Application.h"

int main(int argc, char** argv) {
    if (!startup::DisplayReady()) return 1;
    forms::TApplication application(argc, argv);
    startup::CreateMainWindow();
    return forms::Application->Run();
}

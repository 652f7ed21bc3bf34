#include <cstdio>
#include <cstdlib>
#include <new>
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
    // Qt's application object is ready once constructed: there is nothing more to initialise. Qt
    // throws where it runs out of memory while it starts (a small limit of ulimit -v), and what it
    // had begun cannot be ended in order.
    std::optional<forms::TApplication> application;
    try {
        application.emplace(argc, argv);
    } catch (const std::bad_alloc&) {
        // Written without allocating: the memory is gone.
        std::fputs("umnozhenie: Не хватает памяти для запуска тренажёра.\n", stderr);
        std::_Exit(1);
    }
    // Qt holds a connection of its own to the display from here on.
    display.reset();
    if (!startup::FontsReady() || !startup::ThreadsStart()) return 1;
    startup::CreateMainWindow();
    return forms::Application->Run();
}

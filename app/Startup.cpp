#include "app/Startup.h"

#include <cstdio>

#include "Unit1/Unit1.h"
#include "assets/Assets.h"
#include "forms/Application.h"

namespace startup {

bool DisplayReady() {
    if (const auto problem = forms::PrepareDisplay()) {
        std::fprintf(stderr, "umnozhenie: %s\n", problem->c_str());
        return false;
    }
    return true;
}

void CreateMainWindow() {
    forms::Application->Initialize();
    forms::Application->SetIcon(assets::ApplicationIcon());
    // Lets the desktop match the running window to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("umnozhenie"));
    forms::Application->CreateForm(Form1);
}

}  // namespace startup

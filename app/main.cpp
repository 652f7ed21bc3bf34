#include <cstdio>

#include "Unit1/Unit1.h"
#include "assets/Assets.h"
#include "forms/Application.h"

int main(int argc, char** argv) {
    if (const auto problem = forms::PrepareDisplay()) {
        std::fprintf(stderr, "umnozhenie: %s\n", problem->c_str());
        return 1;
    }
    forms::TApplication application(argc, argv);
    forms::Application->Initialize();
    forms::Application->SetIcon(assets::ApplicationIcon());
    // Lets the desktop match the running window to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("umnozhenie"));
    forms::Application->CreateForm(Form1);
    return forms::Application->Run();
}

#include <windows.h>

#include <QString>
#include <array>
#include <cstdio>

#include "app/Startup.h"
#include "forms/Application.h"

namespace startup {

// Windows has no display to look for: a program started there always has its desktop.
bool DisplayReady() { return true; }

void ReportFatal(const QString& line) {
    std::fprintf(stderr, "umnozhenie: %s\n", line.toUtf8().constData());
    // Titled like the program's other error boxes; the application object may not be there yet.
    std::array<wchar_t, MAX_PATH> path{};
    GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    const QString title = forms::TitleFromExecutable(QString::fromWCharArray(path.data()));
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(line.utf16()),
                reinterpret_cast<const wchar_t*>(title.utf16()), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace startup

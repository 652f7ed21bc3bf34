#include <xcb/xcb.h>

#include <QByteArray>
#include <QString>
#include <string>

#include "app/Startup.h"

namespace startup {

bool DisplayReady() {
    // Through XWayland on a Wayland session, so that the window's fixed place holds.
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (chosen.isEmpty() || chosen.startsWith("wayland")) qputenv("QT_QPA_PLATFORM", "xcb");
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("xcb")) return true;

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (!failed) return true;
    const QByteArray display = qgetenv("DISPLAY");
    const std::string problem =
        display.isEmpty() ? "Нет дисплея: переменная DISPLAY не задана, окну тренажёра негде открыться."
                          : "Не удаётся подключиться к дисплею " + display.toStdString() +
                                ": окну тренажёра негде открыться.";
    ReportFatal(QString::fromStdString(problem));
    return false;
}

}  // namespace startup

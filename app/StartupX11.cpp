#include <xcb/xcb.h>

#include <QByteArray>
#include <QString>
#include <string>

#include "app/Startup.h"
#include "forms/Application.h"

namespace startup {

struct DisplayCheck::Connection {
    Connection() : xcb(xcb_connect(nullptr, nullptr)) {}
    ~Connection() { xcb_disconnect(xcb); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    xcb_connection_t* const xcb;
};

DisplayCheck::DisplayCheck() {
    // Through XWayland on a Wayland session, so that the window's fixed place holds.
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (chosen.isEmpty() || chosen.startsWith("wayland")) qputenv("QT_QPA_PLATFORM", "xcb");
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("xcb")) return;

    connection_ = std::make_unique<Connection>();
    if (xcb_connection_has_error(connection_->xcb) == 0) return;
    connection_.reset();
    ready_ = false;
    const QByteArray display = qgetenv("DISPLAY");
    const std::string problem =
        display.isEmpty() ? "Нет дисплея: переменная DISPLAY не задана, окну тренажёра негде открыться."
                          : "Не удаётся подключиться к дисплею " + display.toStdString() +
                                ": окну тренажёра негде открыться.";
    forms::Report(QString::fromStdString(problem));
}

DisplayCheck::~DisplayCheck() = default;

}  // namespace startup

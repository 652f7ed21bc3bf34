/*
 * Compares the platform's name first, then takes the connection from Qt's native interface, if
 * there is one.
 */
#include <QGuiApplication>

#include "x11/Connection.h"

namespace x11 {

xcb_connection_t* QtConnection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    const auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return native == nullptr ? nullptr : native->connection();
}

}  // namespace x11

#include <QGuiApplication>

#include "x11/Connection.h"

// After Qt's headers, whose names its macros would change.
#include <X11/Xlib.h>

namespace x11 {

xcb_connection_t* QtConnection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    const auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return native == nullptr ? nullptr : native->connection();
}

int QtScreenNumber() {
    const auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ::Display* display = native == nullptr ? nullptr : native->display();
    return display == nullptr ? 0 : DefaultScreen(display);
}

}  // namespace x11

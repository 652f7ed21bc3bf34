#include <qpa/qplatformnativeinterface.h>

#include <QByteArray>
#include <QGuiApplication>

#include "x11/Connection.h"

namespace x11 {

// Through Qt's platform interface, as Qt X11 Extras does: that library would be one more for the
// program to load at every start.
xcb_connection_t* QtConnection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (native == nullptr) return nullptr;
    return static_cast<xcb_connection_t*>(
        native->nativeResourceForIntegration(QByteArrayLiteral("connection")));
}

int QtScreenNumber() {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (native == nullptr) return 0;
    return static_cast<int>(
        reinterpret_cast<qintptr>(native->nativeResourceForIntegration(QByteArrayLiteral("x11screen"))));
}

}  // namespace x11

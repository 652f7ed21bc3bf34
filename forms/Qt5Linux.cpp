#include <QDBusConnection>
#include <QGuiApplication>

#include "forms/QtVersion.h"

namespace forms::qt {

// On X11 Qt's accessibility is its AT-SPI bridge, whose connection to the accessibility bus is
// named "a11y". It registers on the connection it has as it turns on; without one it never does.
// The program runs on X11 wherever it has a display (app/StartupX11.cpp); the offscreen platform
// of the tests has no bridge.
bool AccessibilityReachesReader() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
    return QDBusConnection(QStringLiteral("a11y")).isConnected();
}

}  // namespace forms::qt

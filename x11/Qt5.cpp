/*
 * Asks QX11Info about the platform before taking the connection from it.
 */
#include <QX11Info>

#include "x11/Connection.h"

namespace x11 {

xcb_connection_t* QtConnection() { return QX11Info::isPlatformX11() ? QX11Info::connection() : nullptr; }

}  // namespace x11

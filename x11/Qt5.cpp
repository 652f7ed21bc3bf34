#include <QX11Info>

#include "x11/Connection.h"

namespace x11 {

xcb_connection_t* QtConnection() { return QX11Info::isPlatformX11() ? QX11Info::connection() : nullptr; }

int QtScreenNumber() { return QX11Info::appScreen(); }

}  // namespace x11

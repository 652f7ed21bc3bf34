#pragma once

#include <xcb/xcb.h>

namespace x11 {

// Qt's own connection to the X server, or null where the program is not on X11. Qt 5 and Qt 6 give
// it by different calls: x11/Qt5.cpp and x11/Qt6.cpp, the one CMake builds against.
xcb_connection_t* QtConnection();

// The number of the screen Qt's connection opened as its default: the one its display name gives.
int QtScreenNumber();

}  // namespace x11

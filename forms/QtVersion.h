#pragma once

#include <QStringList>

// Where Qt 5 and Qt 6 differ, for the form layer and the program: forms/Qt5.cpp or forms/Qt6.cpp,
// the one CMake builds against; where Qt 6.8 differs from the Qt 5.15 and 6.4 before it,
// forms/Qt6.8.cpp or forms/QtBefore6.8.cpp; where Qt 5 on Linux differs from Qt 5 on Windows,
// forms/Qt5Linux.cpp or forms/Qt5Windows.cpp.
namespace forms {
class TAnnouncer;
}

namespace forms::qt {

// Before the application object: Qt 5 is set to scale windows by a ratio unrounded, as Qt 6 does,
// and to start without OpenGL on X11, which Qt 6 loads only for a window that asks for it.
void PrepareApplication();

// Before the application object, where the platform's DPI is the desktop's scale setting: Qt 5 is
// to scale windows by it, as Qt 6 always does. Not on X11 when the desktop sets no DPI, where Qt 5
// would take the screen's physical DPI (a window 1.04 times its size on a 100-DPI screen) and
// Qt 6 takes 96.
void ScaleByPlatformDpi();

// Before the application object, where the desktop's DPI gives a scale the window cannot be drawn
// at: Qt takes no scale from the platform's DPI (the scale factors it is given still hold).
void IgnorePlatformDpi();

// The font families the system has.
QStringList FontFamilies();

// Whether Qt's accessibility, turned on for the first time just now, reaches the screen reader.
// Not with Qt 5 on X11 where its accessibility bus ran, accessibility on, as the program started,
// and the bus's address is not on the root window (the bus D-Bus started when first asked): there
// Qt 5's bridge turns on before it is connected to that bus, registers with nothing, and never
// registers later. Asked from within Qt's news that its accessibility is on, it asks nothing of
// Qt's accessibility, whose bridge may still be starting.
bool AccessibilityReachesReader();

// Has assistive technology say the announcer's text unasked: with Qt 6.8 as an announcement,
// which Orca speaks by its text alone; before it, as the announcer's notification shown.
void Announce(TAnnouncer& announcer);

}  // namespace forms::qt

#include "x11/Shape.h"

namespace x11 {

// A build for a system without X11 (Windows): the window keeps the outline Qt's own mask gives it.
bool SetDeviceShape(QWidget&, const QRegion&) { return false; }

// Windows' own compositor keeps to a window's region.
bool CompositingManagerRuns() { return false; }

bool WindowManagerRuns() { return true; }

}  // namespace x11

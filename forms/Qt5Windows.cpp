#include "forms/QtVersion.h"

namespace forms::qt {

// UI Automation is there whenever Qt's accessibility is on.
bool AccessibilityReachesReader() { return true; }

}  // namespace forms::qt

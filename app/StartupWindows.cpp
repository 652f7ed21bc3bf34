#include "app/Startup.h"
#include "forms/QtVersion.h"

namespace startup {

// Windows has no display to look for: a program started there always has its desktop. Should Qt
// find no platform plugin there, it tells the user in a message box of its own.
struct DisplayCheck::Connection {};

void PreferX11() {}

DisplayCheck::DisplayCheck() = default;
DisplayCheck::~DisplayCheck() = default;

// Its DPI is the scale the user set for the display.
void DisplayCheck::ScaleByDesktop(QSize) const { forms::qt::ScaleByPlatformDpi(); }

// Windows limits a program's memory only through job objects, which schools' desktops do not set.
bool AddressSpaceLimited() { return false; }

// Windows sets no limit on the address space (AddressSpaceLimited), so nothing is asked here.
void ShareOneHeap() {}

}  // namespace startup

#include "app/Startup.h"

namespace startup {

// Windows has no display to look for: a program started there always has its desktop.
bool DisplayReady() { return true; }

}  // namespace startup

#include "app/Startup.h"

namespace startup {

// Windows has no display to look for: a program started there always has its desktop. Should Qt
// find no platform plugin there, it tells the user in a message box of its own.
struct DisplayCheck::Connection {};

DisplayCheck::DisplayCheck() = default;
DisplayCheck::~DisplayCheck() = default;

}  // namespace startup

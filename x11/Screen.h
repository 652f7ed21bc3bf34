#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace x11 {

// Bits per pixel of the screen's root window (its default visual): 24 on today's screens, 8 on a
// palette screen; 0 where the connection has no such screen.
int RootDepth(xcb_connection_t* connection, int screenNumber);

// The integer setting `name` in a desktop settings manager's _XSETTINGS_SETTINGS, in the layout
// the XSETTINGS protocol gives it; null where it is missing, not an integer, or the data is cut short.
std::optional<std::int32_t> XSettingsInteger(std::string_view settings, std::string_view name);

}  // namespace x11

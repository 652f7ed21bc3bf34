#pragma once

#include <xcb/xcb.h>

#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace x11 {

// A DPI the desktop gives X programs: the setting as a user would find it, and its value in dots
// per inch, null where it is not a number.
struct DpiSetting {
    QString Setting;
    std::optional<double> Dpi;
};

// A connection of the program's own to the X display that DISPLAY names, opened before Qt opens
// its own, to look at the display first.
class Display {
public:
    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool Opened() const;
    // Bits per pixel of the screen's root window: 24 on today's screens, 8 on a palette screen.
    int Depth() const;
    // In its resources (Xft.dpi, as xrdb sets it) and through its settings manager (Xft/DPI, where
    // GNOME, KDE and Xfce keep their scale), as Qt reads them; none where the desktop sets none.
    std::vector<DpiSetting> DesktopDpi() const;

private:
    int screen_ = 0;
    xcb_connection_t* const connection_;
};

// The integer setting `name` in a desktop settings manager's _XSETTINGS_SETTINGS, in the layout
// the XSETTINGS protocol gives it; null where it is missing, not an integer, or the data is cut short.
std::optional<std::int32_t> XSettingsInteger(std::string_view settings, std::string_view name);

}  // namespace x11

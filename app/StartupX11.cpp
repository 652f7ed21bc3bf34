/*
 * Settles which Qt platform is used and whether its X display opens, before the application object
 * exists. The constructor fixes the platform variable first, then for xcb opens a connection of
 * its own and searches it for a DPI set by the desktop, turning on Qt's scaling if there is one. A
 * failed connection is dropped and reported.
 */
#include <xcb/xcb.h>

#include <QByteArray>
#include <QString>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Startup.h"
#include "forms/Application.h"
#include "forms/QtVersion.h"

namespace startup {
namespace {

bool PropertyHolds(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                   std::string_view text) {
    // An atom or window that was not found arrives here as XCB_NONE and counts as no match, so
    // callers need not check.
    if (window == XCB_NONE || property == XCB_NONE) return false;
    // Up to 4 MiB, in 32-bit units: more than any desktop's resources or settings.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 20),
        nullptr);
    if (reply == nullptr) return false;
    const std::string_view value(static_cast<const char*>(xcb_get_property_value(reply)),
                                 static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    const bool holds = value.find(text) != std::string_view::npos;
    // The view points into the reply, so the search has to be over before this.
    std::free(reply);
    return holds;
}

// Asks for existing atoms only (the 1), so an unknown name gives XCB_NONE and is not created on
// the server.
xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.data()), nullptr);
    if (reply == nullptr) return XCB_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// Whether the desktop sets a DPI of its own: in its resources (Xft.dpi) or through its settings
// manager (Xft/DPI), where GNOME, KDE and Xfce keep their scale.
bool DesktopSetsDpi(xcb_connection_t* connection, int screenNumber) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Stops at the last screen even if the number is too high, so data stays valid: with two
    // screens, numbers 1 and 5 both take one step.
    for (int i = 0; i < screenNumber && screens.rem > 1; ++i) xcb_screen_next(&screens);
    if (PropertyHolds(connection, screens.data->root, XCB_ATOM_RESOURCE_MANAGER, "Xft.dpi:")) return true;
    const xcb_atom_t selection = Atom(connection, "_XSETTINGS_S" + std::to_string(screenNumber));
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    // An XCB_NONE selection makes the server answer with an error, which arrives as null.
    if (owner == nullptr) return false;
    const xcb_window_t manager = owner->owner;
    std::free(owner);
    return PropertyHolds(connection, manager, Atom(connection, "_XSETTINGS_SETTINGS"), "Xft/DPI");
}

}  // namespace

struct DisplayCheck::Connection {
    explicit Connection(int* screenNumber) : xcb(xcb_connect(nullptr, screenNumber)) {}
    // xcb_connect returns an object even when it fails, so there is one to disconnect either way.
    ~Connection() { xcb_disconnect(xcb); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    xcb_connection_t* const xcb;
};

DisplayCheck::DisplayCheck() {
    // Through XWayland on a Wayland session, so that the window's fixed place holds.
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (chosen.isEmpty() || chosen.startsWith("wayland")) qputenv("QT_QPA_PLATFORM", "xcb");
    // Read again, since the line above may have changed it. Another platform, such as offscreen,
    // leaves here ready and without a connection.
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("xcb")) return;

    int screenNumber = 0;
    connection_ = std::make_unique<Connection>(&screenNumber);
    if (xcb_connection_has_error(connection_->xcb) == 0) {
        if (DesktopSetsDpi(connection_->xcb, screenNumber)) forms::qt::ScaleByPlatformDpi();
        return;
    }
    connection_.reset();
    ready_ = false;
    const QByteArray display = qgetenv("DISPLAY");
    const std::string problem =
        display.isEmpty() ? "Нет дисплея: переменная DISPLAY не задана, окну тренажёра негде открыться."
                          : "Не удаётся подключиться к дисплею " + display.toStdString() +
                                ": окну тренажёра негде открыться.";
    forms::Report(QString::fromStdString(problem));
}

// Defined here, where Connection is complete, as unique_ptr needs to delete it.
DisplayCheck::~DisplayCheck() = default;

}  // namespace startup

#include "x11/Protocol.h"

#include <cstdint>

namespace x11 {

xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name, bool create) {
    const auto reply = Owned(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, create ? 0 : 1, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    return reply ? reply->atom : XCB_NONE;
}

std::string Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
    if (window == XCB_NONE || property == XCB_NONE) return {};
    // In 32-bit units.
    const auto reply = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 20),
        nullptr));
    if (!reply) return {};
    return {static_cast<const char*>(xcb_get_property_value(reply.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))};
}

xcb_window_t SelectionOwner(xcb_connection_t* connection, std::string_view selection) {
    const xcb_atom_t atom = Atom(connection, selection);
    if (atom == XCB_NONE) return XCB_NONE;
    const auto reply =
        Owned(xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom), nullptr));
    return reply ? reply->owner : XCB_NONE;
}

const xcb_screen_t* Screen(xcb_connection_t* connection, int number) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < number && screens.rem > 0; ++i) xcb_screen_next(&screens);
    return number >= 0 && screens.rem > 0 ? screens.data : nullptr;
}

}  // namespace x11

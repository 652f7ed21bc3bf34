#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

// The few X requests the program makes of its own, over whichever connection it holds.
namespace x11 {

// A reply of xcb's, which the caller owns and frees with std::free.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
Reply<T> Owned(T* reply) {
    return Reply<T>(reply, &std::free);
}

// XCB_NONE where the server does not know the name yet and `create` is false.
xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name, bool create = false);

// The property's bytes, up to 4 MiB (more than any desktop's resources or settings); empty where
// the window or the property is missing.
std::string Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property);

// The window that owns the selection, such as _NET_WM_CM_S0; XCB_NONE where none does.
xcb_window_t SelectionOwner(xcb_connection_t* connection, std::string_view selection);

// The screen of that number; null where the server has no such screen.
const xcb_screen_t* Screen(xcb_connection_t* connection, int number);

}  // namespace x11

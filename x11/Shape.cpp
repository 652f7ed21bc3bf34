#include "x11/Shape.h"

#include <dlfcn.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <string>
#include <vector>

#include "x11/Connection.h"
#include "x11/Protocol.h"

namespace x11 {
namespace {

// libxcb-shape is opened only here, when an outline is cut: linked to the program, its symbols would
// lengthen every symbol lookup of the program's start-up, at every scale and on every platform. On
// X11, Qt's own platform plugin has it loaded already.
class ShapeLibrary {
public:
    ShapeLibrary() : handle_(dlopen("libxcb-shape.so.0", RTLD_LAZY | RTLD_LOCAL)) {
        if (handle_ == nullptr) return;
        id = static_cast<xcb_extension_t*>(dlsym(handle_, "xcb_shape_id"));
        rectangles =
            reinterpret_cast<decltype(&xcb_shape_rectangles)>(dlsym(handle_, "xcb_shape_rectangles"));
    }
    ~ShapeLibrary() {
        if (handle_ != nullptr) dlclose(handle_);
    }
    ShapeLibrary(const ShapeLibrary&) = delete;
    ShapeLibrary& operator=(const ShapeLibrary&) = delete;

    xcb_extension_t* id = nullptr;
    decltype(&xcb_shape_rectangles) rectangles = nullptr;

private:
    void* handle_;
};

}  // namespace

bool SetDeviceShape(QWidget& window, const QRegion& devicePixels) {
    xcb_connection_t* connection = QtConnection();
    if (connection == nullptr) return false;
    const ShapeLibrary shape;
    if (shape.id == nullptr || shape.rectangles == nullptr) return false;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, shape.id);
    if (extension == nullptr || extension->present == 0) return false;

    window.clearMask();
    std::vector<xcb_rectangle_t> rectangles;
    for (const QRect& r : devicePixels) {
        rectangles.push_back({static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
                              static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height())});
    }
    shape.rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED,
                     static_cast<xcb_window_t>(window.winId()), 0, 0,
                     static_cast<uint32_t>(rectangles.size()), rectangles.data());
    xcb_flush(connection);
    return true;
}

bool CompositingManagerRuns() {
    xcb_connection_t* connection = QtConnection();
    if (connection == nullptr) return false;
    return SelectionOwner(connection, "_NET_WM_CM_S" + std::to_string(QtScreenNumber())) != XCB_NONE;
}

bool WindowManagerRuns() {
    xcb_connection_t* connection = QtConnection();
    if (connection == nullptr) return true;
    return SelectionOwner(connection, "WM_S" + std::to_string(QtScreenNumber())) != XCB_NONE;
}

}  // namespace x11

// Launches one program on the X display in DISPLAY and reports, from the server's side, how long
// it took to map its window and to put painted content into it, then its peak resident memory a
// while later. It is the only other client of the server, so the first top-level window mapped is
// the program's.
//
//   umn_startup_probe [--settle MS] [--timeout MS] -- PROGRAM [ARGS...]
//
// Prints one line: map_ms=... damage_ms=... frame_ms=... vmhwm_kib=... vmrss_kib=...
// damage_ms is the first drawing into the window of any kind; frame_ms the first moment its inner
// area is no longer one colour, which a blank or background-filled window never is.

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long StatusField(pid_t pid, const char* field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':') {
            return std::strtol(line.c_str() + length + 1, nullptr, 10);
        }
    }
    return -1;
}

// The window less a margin that keeps clear of its cut corners, where the server shows what lies
// beneath a shaped window.
bool InnerAreaPainted(xcb_connection_t* connection, xcb_window_t window) {
    const auto geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (geometry == nullptr) return false;
    const int margin = 20;
    const int width = geometry->width - 2 * margin;
    const int height = geometry->height - 2 * margin;
    std::free(geometry);
    if (width <= 0 || height <= 0) return false;
    const auto image =
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, margin, margin,
                                          std::uint16_t(width), std::uint16_t(height), ~0u),
                            nullptr);
    if (image == nullptr) return false;
    const int bytes = xcb_get_image_data_length(image);
    const std::uint8_t* data = xcb_get_image_data(image);
    bool varied = false;
    // 24-bit depth arrives as 32 bits a pixel.
    for (int i = 4; i + 4 <= bytes && !varied; i += 4) varied = std::memcmp(data, data + i, 3) != 0;
    std::free(image);
    return varied;
}

int Usage() {
    std::fprintf(stderr, "usage: umn_startup_probe [--settle MS] [--timeout MS] -- PROGRAM [ARGS...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int settleMs = 1000;
    int timeoutMs = 15000;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--") {
            ++first;
            break;
        }
        if (first + 1 >= argc) return Usage();
        if (arg == "--settle") {
            settleMs = std::atoi(argv[++first]);
        } else if (arg == "--timeout") {
            timeoutMs = std::atoi(argv[++first]);
        } else {
            return Usage();
        }
    }
    if (first >= argc) return Usage();

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "umn_startup_probe: cannot open the display\n");
        return 1;
    }
    const auto damageExtension = xcb_get_extension_data(connection, &xcb_damage_id);
    if (damageExtension == nullptr || !damageExtension->present) {
        std::fprintf(stderr, "umn_startup_probe: the X server has no DAMAGE extension\n");
        return 1;
    }
    std::free(
        xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1), nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t rootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &rootEvents);
    // The selection must be in force before the program can create anything.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[first], nullptr, nullptr, argv + first, environ) != 0) {
        std::fprintf(stderr, "umn_startup_probe: cannot start %s\n", argv[first]);
        return 1;
    }

    std::set<xcb_window_t> created;
    xcb_window_t target = XCB_NONE;
    std::optional<double> mapMs, damageMs, frameMs;
    std::optional<Clock::time_point> settleUntil;
    bool exited = false;
    int status = 0;
    const int fd = xcb_get_file_descriptor(connection);
    for (;;) {
        if (!exited && waitpid(pid, &status, WNOHANG) == pid) exited = true;
        if (exited || (settleUntil && Clock::now() >= *settleUntil) || MsSince(start) > timeoutMs) break;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const auto now = MsSince(start);
            const std::uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* create = reinterpret_cast<xcb_create_notify_event_t*>(event);
                // Watched from its creation, so that no drawing after its mapping can slip by.
                const xcb_damage_damage_t damage = xcb_generate_id(connection);
                xcb_damage_create(connection, damage, create->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                created.insert(create->window);
            } else if (type == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (!mapMs && created.count(map->window) != 0 && !map->override_redirect) {
                    mapMs = now;
                    target = map->window;
                }
            } else if (type == damageExtension->first_event + XCB_DAMAGE_NOTIFY) {
                const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                xcb_damage_subtract(connection, notify->damage, XCB_NONE, XCB_NONE);
                if (notify->drawable == target && !frameMs) {
                    if (!damageMs) damageMs = now;
                    if (InnerAreaPainted(connection, target)) {
                        frameMs = now;
                        settleUntil = Clock::now() + std::chrono::milliseconds(settleMs);
                    }
                }
            }
            std::free(event);
        }
        xcb_flush(connection);
        if (xcb_connection_has_error(connection) != 0) break;
        pollfd wait{fd, POLLIN, 0};
        poll(&wait, 1, 5);
    }

    long hwm = -1, rss = -1;
    if (!exited) {
        hwm = StatusField(pid, "VmHWM");
        rss = StatusField(pid, "VmRSS");
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
    }
    xcb_disconnect(connection);
    if (!frameMs) {
        std::fprintf(
            stderr, "umn_startup_probe: %s %s\n", argv[first],
            exited ? "exited before it showed a painted window" : "showed no painted window in time");
        return 1;
    }
    std::printf("map_ms=%.3f damage_ms=%.3f frame_ms=%.3f vmhwm_kib=%ld vmrss_kib=%ld\n", *mapMs, *damageMs,
                *frameMs, hwm, rss);
    return 0;
}

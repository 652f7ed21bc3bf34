#include <sys/resource.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QString>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Scale.h"
#include "app/Startup.h"
#include "forms/Application.h"
#include "forms/QtVersion.h"
#include "x11/Screen.h"

namespace startup {
namespace {

// The property's bytes, up to 4 MiB: more than any desktop's resources or settings. Empty where the
// window or the property is missing.
std::string Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
    if (window == XCB_NONE || property == XCB_NONE) return {};
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 20),
        nullptr);
    if (reply == nullptr) return {};
    std::string value(static_cast<const char*>(xcb_get_property_value(reply)),
                      static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return value;
}

xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.data()), nullptr);
    if (reply == nullptr) return XCB_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// The desktop's DPI settings, as Qt reads them: in its resources (Xft.dpi, as xrdb sets it) and
// through its settings manager (Xft/DPI, where GNOME, KDE and Xfce keep their scale), each as the
// setting's name and its value in dots per inch; none where the desktop sets none.
std::vector<std::pair<QString, std::optional<double>>> DesktopDpi(xcb_connection_t* connection,
                                                                  int screenNumber) {
    std::vector<std::pair<QString, std::optional<double>>> found;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 1; ++i) xcb_screen_next(&screens);
    const QByteArray resources =
        QByteArray::fromStdString(Property(connection, screens.data->root, XCB_ATOM_RESOURCE_MANAGER));
    for (const QByteArray& line : resources.split('\n')) {
        if (!line.startsWith("Xft.dpi:")) continue;
        const QByteArray value = line.mid(8).trimmed();
        bool ok = false;
        const int dpi = value.toInt(&ok);
        found.emplace_back(QStringLiteral("Xft.dpi: ") + QString::fromLocal8Bit(value),
                           ok ? std::optional<double>(dpi) : std::nullopt);
    }
    const xcb_atom_t selection = Atom(connection, "_XSETTINGS_S" + std::to_string(screenNumber));
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    if (owner == nullptr) return found;
    const xcb_window_t manager = owner->owner;
    std::free(owner);
    // In 1024ths of a dot per inch.
    if (const std::optional<std::int32_t> dpi = x11::XSettingsInteger(
            Property(connection, manager, Atom(connection, "_XSETTINGS_SETTINGS")), "Xft/DPI")) {
        found.emplace_back(QStringLiteral("Xft/DPI ") + QString::number(*dpi), *dpi / 1024.0);
    }
    return found;
}

// A desktop DPI the window cannot be drawn at is reported, and Qt is kept from scaling by the
// platform's DPI at all; a usable one has Qt scale the window by it. Where the desktop sets none,
// Qt 5 is left to its default, since it would take the screen's physical DPI.
void FollowDesktopDpi(const std::vector<std::pair<QString, std::optional<double>>>& settings, QSize window) {
    if (settings.empty()) return;
    const double global = ReadFactor(qgetenv("QT_SCALE_FACTOR")).value_or(1);
    bool usable = true;
    for (const auto& [setting, dpi] : settings) {
        if (dpi && Drawable(window, global * *dpi / 96)) continue;
        ReportUnusableScale(setting);
        usable = false;
    }
    if (usable) {
        forms::qt::ScaleByPlatformDpi();
    } else {
        forms::qt::IgnorePlatformDpi();
    }
}

}  // namespace

struct DisplayCheck::Connection {
    explicit Connection(int* screenNumber) : xcb(xcb_connect(nullptr, screenNumber)) {}
    ~Connection() { xcb_disconnect(xcb); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    xcb_connection_t* const xcb;
};

DisplayCheck::DisplayCheck(QSize window) {
    // Through XWayland on a Wayland session, so that the window's fixed place holds.
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (chosen.isEmpty() || chosen.startsWith("wayland")) qputenv("QT_QPA_PLATFORM", "xcb");
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("xcb")) return;

    int screenNumber = 0;
    connection_ = std::make_unique<Connection>(&screenNumber);
    if (xcb_connection_has_error(connection_->xcb) == 0) {
        const int depth = x11::RootDepth(connection_->xcb, screenNumber);
        if (depth < 15) {
            ready_ = false;
            forms::Report(
                QStringLiteral("Экран дисплея %1 показывает %2 бит на точку: окну тренажёра нужно не "
                               "меньше 15.")
                    .arg(QString::fromLocal8Bit(qgetenv("DISPLAY")))
                    .arg(depth));
            return;
        }
        FollowDesktopDpi(DesktopDpi(connection_->xcb, screenNumber), window);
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

DisplayCheck::~DisplayCheck() = default;

bool AddressSpaceLimited() {
    rlimit limit{};
    return getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

}  // namespace startup

#include "x11/Display.h"

#include <QByteArray>
#include <QByteArrayList>
#include <cstring>
#include <string>

#include "x11/Protocol.h"

namespace x11 {

Display::Display() : connection_(xcb_connect(nullptr, &screen_)) {}

Display::~Display() { xcb_disconnect(connection_); }

bool Display::Opened() const { return xcb_connection_has_error(connection_) == 0; }

int Display::Depth() const {
    const xcb_screen_t* screen = Screen(connection_, screen_);
    return screen != nullptr ? screen->root_depth : 0;
}

std::vector<DpiSetting> Display::DesktopDpi() const {
    std::vector<DpiSetting> found;
    const xcb_screen_t* screen = Screen(connection_, screen_);
    if (screen == nullptr) return found;
    const QByteArray resources =
        QByteArray::fromStdString(Property(connection_, screen->root, XCB_ATOM_RESOURCE_MANAGER));
    for (const QByteArray& line : resources.split('\n')) {
        if (!line.startsWith("Xft.dpi:")) continue;
        const QByteArray value = line.mid(8).trimmed();
        bool ok = false;
        const int dpi = value.toInt(&ok);
        found.push_back({QStringLiteral("Xft.dpi: ") + QString::fromLocal8Bit(value),
                         ok ? std::optional<double>(dpi) : std::nullopt});
    }
    const xcb_window_t manager = SelectionOwner(connection_, "_XSETTINGS_S" + std::to_string(screen_));
    // In 1024ths of a dot per inch.
    if (const std::optional<std::int32_t> dpi = XSettingsInteger(
            Property(connection_, manager, Atom(connection_, "_XSETTINGS_SETTINGS")), "Xft/DPI")) {
        found.push_back({QStringLiteral("Xft/DPI ") + QString::number(*dpi), *dpi / 1024.0});
    }
    return found;
}

std::optional<std::int32_t> XSettingsInteger(std::string_view settings, std::string_view name) {
    std::size_t at = 0;
    const bool bigEndian = !settings.empty() && settings[0] != 0;
    const auto card = [&](std::size_t bytes) -> std::optional<std::uint32_t> {
        if (at > settings.size() || settings.size() - at < bytes) return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            const auto byte = static_cast<std::uint8_t>(settings[at + (bigEndian ? i : bytes - 1 - i)]);
            value = value << 8 | byte;
        }
        at += bytes;
        return value;
    };
    const auto padded = [](std::size_t length) { return (length + 3) & ~std::size_t{3}; };
    at = 8;  // byte order, three unused bytes, serial
    const std::optional<std::uint32_t> count = card(4);
    if (settings.size() < 12 || !count) return std::nullopt;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const std::optional<std::uint32_t> type = card(1);
        at += 1;
        const std::optional<std::uint32_t> nameLength = card(2);
        if (!type || !nameLength || settings.size() - at < padded(*nameLength)) return std::nullopt;
        const std::string_view settingName = settings.substr(at, *nameLength);
        at += padded(*nameLength) + 4;  // the name, then the serial of its last change
        if (at > settings.size()) return std::nullopt;
        std::size_t valueLength = 0;
        if (*type == 0) {
            valueLength = 4;
        } else if (*type == 1) {
            const std::optional<std::uint32_t> length = card(4);
            if (!length) return std::nullopt;
            valueLength = padded(*length);
        } else if (*type == 2) {
            valueLength = 8;
        } else {
            return std::nullopt;
        }
        if (settingName == name) {
            if (*type != 0) return std::nullopt;
            const std::optional<std::uint32_t> value = card(4);
            if (!value) return std::nullopt;
            std::int32_t signedValue = 0;
            std::memcpy(&signedValue, &*value, sizeof signedValue);
            return signedValue;
        }
        if (settings.size() - at < valueLength) return std::nullopt;
        at += valueLength;
    }
    return std::nullopt;
}

}  // namespace x11

/*
 * Picks the X11 platform, probes the display, settles whether the desktop's DPI scales the window,
 * and deals with address-space limits. PreferX11 has to run before DisplayCheck is constructed, as
 * the constructor reads the platform variable it may set. ScaleByDesktop works through the
 * connection that the constructor kept.
 */
#include <malloc.h>
#include <sys/resource.h>

#include <QByteArray>
#include <QString>
#include <string>

#include "app/Scale.h"
#include "app/Startup.h"
#include "forms/Application.h"
#include "forms/QtVersion.h"
#include "x11/Display.h"

namespace startup {

struct DisplayCheck::Connection : x11::Display {};

void PreferX11() {
    // Through XWayland on a Wayland session, so that the window's fixed place holds.
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (chosen.isEmpty() || chosen.startsWith("wayland")) qputenv("QT_QPA_PLATFORM", "xcb");
}

DisplayCheck::DisplayCheck() {
    // Any other platform leaves connection_ null and ready_ true, and ScaleByDesktop then does
    // nothing.
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("xcb")) return;
    connection_ = std::make_unique<Connection>();
    const QString display = QString::fromLocal8Bit(qgetenv("DISPLAY"));
    if (!connection_->Opened()) {
        connection_.reset();
        ready_ = false;
        forms::Report(
            display.isEmpty()
                ? QStringLiteral("Нет дисплея: переменная DISPLAY не задана, окну тренажёра негде открыться.")
                : QStringLiteral("Не удаётся подключиться к дисплею ") + display +
                      QStringLiteral(": окну тренажёра негде открыться."));
        return;
    }
    const int depth = connection_->Depth();
    if (depth < 15) {
        ready_ = false;
        forms::Report(
            QStringLiteral("Экран дисплея %1 показывает %2 бит на точку: окну тренажёра нужно не меньше 15.")
                .arg(display)
                .arg(depth));
    }
}

DisplayCheck::~DisplayCheck() = default;

void DisplayCheck::ScaleByDesktop(QSize window) const {
    // Where the desktop sets no DPI, Qt 5 is left to its default: it would take the screen's
    // physical DPI.
    if (!connection_) return;
    const std::vector<x11::DpiSetting> settings = connection_->DesktopDpi();
    if (settings.empty()) return;
    const double global = ReadFactor(qgetenv("QT_SCALE_FACTOR")).value_or(1);
    bool usable = true;
    for (const auto& [setting, dpi] : settings) {
        // 96 DPI is scale 1: at 192 DPI with a global factor of 1.5 the window is tested at 3, or
        // 1179 by 1836 pixels. A setting with no DPI value counts as unusable, and the loop runs
        // on so that each bad one is reported.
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

void ShareOneHeap() { mallopt(M_ARENA_MAX, 1); }

bool AddressSpaceLimited() {
    rlimit limit{};
    // Only the soft limit counts; if getrlimit fails, the space is taken as unlimited.
    return getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

}  // namespace startup

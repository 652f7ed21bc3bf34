#include <QApplication>
#include <QFontDatabase>
#include <QOperatingSystemVersion>

#include "forms/QtVersion.h"

namespace forms::qt {

void PrepareApplication() {
    // Scaled by the platform's DPI only on Windows, where that is the desktop's scale setting. On
    // X11 (and offscreen) Qt 5 takes a screen's physical DPI where the desktop sets none, and would
    // scale the window by 1.04 on a 100-DPI screen; Qt 6 takes 96 there. QT_SCALE_FACTOR and
    // QT_SCREEN_SCALE_FACTORS scale it everywhere.
    if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows)
        QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

QStringList FontFamilies() { return QFontDatabase().families(); }

}  // namespace forms::qt

/*
 * Qt 5's side of the scaling setup and font listing.
 */
#include <QApplication>
#include <QFontDatabase>

#include "forms/QtVersion.h"

namespace forms::qt {

void PrepareApplication() {
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // Keeps a scale of 1.5 unrounded; must run before the QApplication is constructed.
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

void ScaleByPlatformDpi() { QApplication::setAttribute(Qt::AA_EnableHighDpiScaling); }

QStringList FontFamilies() { return QFontDatabase().families(); }

}  // namespace forms::qt

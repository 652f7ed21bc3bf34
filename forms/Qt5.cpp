#include <QApplication>
#include <QFontDatabase>

#include "forms/QtVersion.h"

namespace forms::qt {

void PrepareApplication() {
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

// Qt 5 scales by the platform's DPI only where asked to.
void IgnorePlatformDpi() {}
void ScaleByPlatformDpi() { QApplication::setAttribute(Qt::AA_EnableHighDpiScaling); }

QStringList FontFamilies() { return QFontDatabase().families(); }

}  // namespace forms::qt

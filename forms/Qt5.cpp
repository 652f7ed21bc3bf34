#include <QApplication>
#include <QFontDatabase>

#include "forms/QtVersion.h"

namespace forms::qt {

void PrepareApplication() {
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

QStringList FontFamilies() { return QFontDatabase().families(); }

}  // namespace forms::qt

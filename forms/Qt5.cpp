#include <QApplication>
#include <QByteArray>
#include <QFontDatabase>

#include "forms/QtVersion.h"

namespace forms::qt {

void PrepareApplication() {
    // The program draws with Qt's raster engine alone. Qt 5 would load its X11 OpenGL integration,
    // and with it Mesa and LLVM, as its platform plugin starts; a choice of the user's stands.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "none");
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

// Qt 5 scales by the platform's DPI only where asked to.
void IgnorePlatformDpi() {}
void ScaleByPlatformDpi() { QApplication::setAttribute(Qt::AA_EnableHighDpiScaling); }

QStringList FontFamilies() { return QFontDatabase().families(); }

}  // namespace forms::qt

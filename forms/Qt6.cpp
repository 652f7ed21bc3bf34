#include <QFontDatabase>

#include "forms/QtVersion.h"

namespace forms::qt {

// High-DPI scaling and its pass-through rounding are Qt 6's defaults.
void PrepareApplication() {}
void IgnorePlatformDpi() { qputenv("QT_ENABLE_HIGHDPI_SCALING", "0"); }
void ScaleByPlatformDpi() {}

QStringList FontFamilies() { return QFontDatabase::families(); }

// Qt 6's AT-SPI bridge registers once it is connected to the accessibility bus, however late.
bool AccessibilityReachesReader() { return true; }

}  // namespace forms::qt

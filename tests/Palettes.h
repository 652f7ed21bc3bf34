#pragma once

#include <QPalette>
#include <QString>
#include <map>

// The desktop palettes that pupils meet, by name: Qt's default (as it stood at the first call),
// the dark palette commonly given to Fusion, qt6ct's "darker" scheme and Windows' high contrast.
const std::map<QString, QPalette>& DesktopPalettes();

// Qt's own palette as it stood when first asked for.
QPalette DefaultPalette();

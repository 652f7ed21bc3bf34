#pragma once

#include <QStringList>

// Where Qt 5 and Qt 6 differ, for the form layer and the program: forms/Qt5.cpp or forms/Qt6.cpp,
// the one CMake builds against.
namespace forms::qt {

// Before the application object: Qt 5 is set to scale windows as near as it can to Qt 6, unrounded.
void PrepareApplication();

// The font families the system has.
QStringList FontFamilies();

}  // namespace forms::qt

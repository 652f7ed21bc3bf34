#pragma once

#include <QFont>
#include <QString>
#include <string_view>

#include "forms/Color.h"

namespace forms {

struct TFont {
    QString Name;
    int Px = 11;  // character height in pixels
    TColor Color = clWindowText;
    bool Bold = false;

    QFont ToQFont() const;
};

// The free, metric-compatible family that stands in for a font name of the layout.
QString FreeFamily(const QString& name);

}  // namespace forms

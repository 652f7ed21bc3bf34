#include "forms/Font.h"

#include <array>
#include <utility>

namespace forms {

QString FreeFamily(const QString& name) {
    // Fontconfig alone would send the last two to DejaVu Sans, about 15 % wider than the layout
    // was made for; Liberation Sans keeps their stored sizes.
    static const std::array<std::pair<const char*, const char*>, 5> kMap{{
        {"Times New Roman", "Liberation Serif"},
        {"Arial", "Liberation Sans"},
        {"Calibri", "Carlito"},
        {"Arial Unicode MS", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
    }};
    for (const auto& [from, to] : kMap) {
        if (name.compare(QLatin1String(from), Qt::CaseInsensitive) == 0) return QString::fromLatin1(to);
    }
    return name;
}

QFont TFont::ToQFont() const {
    QFont font(FreeFamily(Name));
    font.setPixelSize(Px);
    font.setBold(Bold);
    return font;
}

}  // namespace forms

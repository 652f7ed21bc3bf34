#include "forms/Font.h"

#include <array>
#include <utility>

namespace forms {
namespace {

// Fontconfig alone would send the last two to DejaVu Sans, about 15 % wider than the layout was
// made for; Liberation Sans keeps their stored sizes.
constexpr std::array<std::pair<const char*, const char*>, 5> kFreeFamilies{{
    {"Times New Roman", "Liberation Serif"},
    {"Arial", "Liberation Sans"},
    {"Calibri", "Carlito"},
    {"Arial Unicode MS", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
}};

}  // namespace

void SubstituteFreeFonts() {
    for (const auto& [name, free] : kFreeFamilies) {
        QFont::insertSubstitution(QString::fromLatin1(name), QString::fromLatin1(free));
    }
}

QFont PixelFont(std::string_view name, int px, bool bold) {
    QFont font(QString::fromUtf8(name.data(), qsizetype(name.size())));
    font.setPixelSize(px);
    font.setBold(bold);
    return font;
}

}  // namespace forms

#include "forms/Font.h"

#include <QStringList>
#include <array>
#include <utility>

#include "forms/QtVersion.h"

namespace forms {
namespace {

// Fontconfig alone would send the last two to DejaVu Sans, about 15 % wider than the layout was
// made for; Liberation Sans keeps their stored sizes.
constexpr std::array<std::pair<std::string_view, const char*>, 5> kFreeFamilies{{
    {"Times New Roman", "Liberation Serif"},
    {"Arial", "Liberation Sans"},
    {"Calibri", "Carlito"},
    {"Arial Unicode MS", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
}};

// Chosen here rather than through QFont::insertSubstitution: Qt asks fontconfig for fallbacks of
// every missing family before it looks at substitutions, a fifth of the start-up's instructions.
QString Family(std::string_view name) {
    const QString asked = QString::fromUtf8(name.data(), int(name.size()));
    for (const auto& [windows, free] : kFreeFamilies) {
        if (name != windows) continue;
        static const QStringList installed = qt::FontFamilies();
        if (installed.contains(asked, Qt::CaseInsensitive)) return asked;
        return QString::fromLatin1(free);
    }
    return asked;
}

}  // namespace

QFont PixelFont(std::string_view name, int px, bool bold) {
    QFont font(Family(name));
    font.setPixelSize(px);
    font.setBold(bold);
    return font;
}

}  // namespace forms

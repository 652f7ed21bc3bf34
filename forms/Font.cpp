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

const QStringList& Installed() {
    static const QStringList installed = qt::FontFamilies();
    return installed;
}

bool IsInstalled(const QString& family) { return Installed().contains(family, Qt::CaseInsensitive); }

// Chosen here rather than through QFont::insertSubstitution: Qt asks fontconfig for fallbacks of
// every missing family before it looks at substitutions, a fifth of the start-up's instructions.
QString Family(std::string_view name) {
    const QString asked = QString::fromUtf8(name.data(), int(name.size()));
    for (const auto& [windows, free] : kFreeFamilies) {
        if (name != windows) continue;
        if (IsInstalled(asked)) return asked;
        return QString::fromLatin1(free);
    }
    return asked;
}

}  // namespace

QStringList MissingFreeFamilies() {
    QStringList missing;
    for (const auto& [windows, free] : kFreeFamilies) {
        const QString stand = QString::fromLatin1(free);
        if (!IsInstalled(QString::fromUtf8(windows.data(), int(windows.size()))) && !IsInstalled(stand) &&
            !missing.contains(stand)) {
            missing << stand;
        }
    }
    return missing;
}

QFont PixelFont(std::string_view name, int px, bool bold) {
    QFont font(Family(name));
    font.setPixelSize(px);
    font.setBold(bold);
    return font;
}

}  // namespace forms

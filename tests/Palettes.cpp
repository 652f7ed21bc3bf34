/*
 * Builds the named palettes that stand for different desktop colour settings. DesktopPalettes
 * makes them all on its first call and keeps them, so that call ends the program if the qt6ct
 * scheme cannot be used, whichever palette was wanted. DefaultPalette keeps the application's
 * palette as it was when first asked, so it has to be called before anything sets another one.
 */
#include "Palettes.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <algorithm>
#include <utility>

namespace {

// The dark palette commonly given to Qt's Fusion style.
QPalette FusionDark() {
    const QColor dark(53, 53, 53), grey(127, 127, 127), blue(42, 130, 218);
    QPalette p;
    p.setColor(QPalette::Window, dark);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(42, 42, 42));
    p.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    p.setColor(QPalette::ToolTipBase, Qt::white);
    p.setColor(QPalette::ToolTipText, dark);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, dark);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, blue);
    p.setColor(QPalette::Highlight, blue);
    p.setColor(QPalette::HighlightedText, Qt::black);
    // Setting a role without a group sets it for all groups, so the disabled greys must come after
    // the whites above or they would be overwritten.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, grey);
    return p;
}

// A qt6ct colour scheme: for each colour group a list of colours in the order of QPalette's roles.
QPalette Qt6ctScheme(const QString& path) {
    // QSettings reads an absent file as an empty one, which would show up below only as a short
    // list.
    if (!QFile::exists(path)) qFatal("%s is missing (Debian: qt6ct)", qPrintable(path));
    QSettings scheme(path, QSettings::IniFormat);
    QPalette p;
    const std::pair<QPalette::ColorGroup, const char*> groups[] = {
        {QPalette::Active, "ColorScheme/active_colors"},
        {QPalette::Inactive, "ColorScheme/inactive_colors"},
        {QPalette::Disabled, "ColorScheme/disabled_colors"}};
    for (const auto& [group, key] : groups) {
        const QStringList colours = scheme.value(QLatin1String(key)).toStringList();
        // A missing key gives an empty list and stops here too.
        if (colours.size() < QPalette::PlaceholderText + 1) qFatal("%s: %s is short", qPrintable(path), key);
        // The roles of the Qt in use cap the loop: where it has 21, a 22nd colour is ignored.
        // Where it has more roles than the list has colours, the rest stay as they are in a new
        // QPalette.
        for (int role = 0; role < std::min(int(colours.size()), int(QPalette::NColorRoles)); ++role)
            p.setColor(group, QPalette::ColorRole(role), QColor(colours[role].trimmed()));
    }
    return p;
}

// Windows' high-contrast black: white text on black, with its own accents.
QPalette HighContrast() {
    // The arguments are window text, button, light, dark, mid, text, bright text, base and window,
    // so the blacks are the button, base and window.
    QPalette p(Qt::white, Qt::black, Qt::white, QColor(128, 128, 128), QColor(128, 128, 128), Qt::white,
               Qt::white, Qt::black, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(26, 235, 255));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Link, QColor(255, 255, 0));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(63, 242, 63));
    return p;
}

}  // namespace

QPalette DefaultPalette() {
    static const QPalette palette = QApplication::palette();
    return palette;
}

const std::map<QString, QPalette>& DesktopPalettes() {
    // The map sorts by name, capitals first, so a loop over it starts with "Fusion dark", not
    // "default".
    static const std::map<QString, QPalette> palettes{
        {QStringLiteral("default"), DefaultPalette()},
        {QStringLiteral("Fusion dark"), FusionDark()},
        {QStringLiteral("qt6ct darker"), Qt6ctScheme(QStringLiteral(UMN_QT6CT_COLORS "/darker.conf"))},
        {QStringLiteral("high contrast"), HighContrast()},
    };
    return palettes;
}

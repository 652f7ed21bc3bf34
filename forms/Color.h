#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace forms {

// Gives the control a palette of its own with that one colour changed.
inline void SetPaletteColor(QWidget& control, QPalette::ColorRole role, const QColor& color) {
    QPalette colours = control.palette();
    colours.setColor(role, color);
    control.setPalette(colours);
}

// WCAG 2's contrast ratio of two opaque colours: from 1 (alike) to 21 (black and white).
inline double ContrastRatio(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A colour of a stored layout: fixed, or the desktop's colour for a role, looked up when the
// layout loads.
class TColor {
public:
    constexpr static TColor Rgb(int r, int g, int b) { return TColor(QPalette::NoRole, qRgb(r, g, b)); }
    constexpr static TColor System(QPalette::ColorRole role) { return TColor(role, 0); }

    QColor ToQColor() const {
        if (role_ == QPalette::NoRole) return QColor(rgb_);
        return QGuiApplication::palette().color(QPalette::Active, role_);
    }
    // For text on a background that the layout fixes, which the desktop's colours know nothing of:
    // the desktop's colour where it reads there (4.5:1, WCAG's minimum for body text), otherwise
    // black or white, whichever reads better. A dark desktop's white text would vanish on a white
    // card. A fixed colour is the layout's own choice and stays.
    QColor ToTextColorOn(const QColor& background) const {
        const QColor color = ToQColor();
        if (role_ == QPalette::NoRole || ContrastRatio(color, background) >= 4.5) return color;
        const QColor black(Qt::black), white(Qt::white);
        return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
    }
    constexpr bool operator==(const TColor&) const = default;

private:
    constexpr TColor(QPalette::ColorRole role, QRgb rgb) : role_(role), rgb_(rgb) {}
    QPalette::ColorRole role_;
    QRgb rgb_;
};

inline constexpr TColor clBlack = TColor::Rgb(0, 0, 0);
inline constexpr TColor clWhite = TColor::Rgb(255, 255, 255);
inline constexpr TColor clRed = TColor::Rgb(255, 0, 0);
inline constexpr TColor clGreen = TColor::Rgb(0, 128, 0);
inline constexpr TColor clGray = TColor::Rgb(128, 128, 128);
inline constexpr TColor clOlive = TColor::Rgb(128, 128, 0);
inline constexpr TColor clSilver = TColor::Rgb(192, 192, 192);
inline constexpr TColor clWindowText = TColor::System(QPalette::WindowText);
inline constexpr TColor clBtnFace = TColor::System(QPalette::Button);
// Fixed, unlike the other system colours: desktop themes' disabled-text greys are often so light
// that the white heading on it becomes unreadable, and the classic mid grey keeps it legible.
inline constexpr TColor clGrayText = TColor::Rgb(109, 109, 109);

}  // namespace forms

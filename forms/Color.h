#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

namespace forms {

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

#pragma once

#include <QColor>

namespace forms {

// A fixed colour or one of the system's, resolved when it is drawn so that it follows the desktop.
class TColor {
public:
    enum class System { None, WindowText, GrayText, BtnFace };

    constexpr static TColor Rgb(int r, int g, int b) { return TColor(System::None, r, g, b); }
    constexpr static TColor Sys(System s) { return TColor(s, 0, 0, 0); }

    QColor ToQColor() const;
    constexpr bool operator==(const TColor&) const = default;

private:
    constexpr TColor(System s, int r, int g, int b) : system_(s), r_(r), g_(g), b_(b) {}
    System system_;
    int r_, g_, b_;
};

inline constexpr TColor clBlack = TColor::Rgb(0, 0, 0);
inline constexpr TColor clWhite = TColor::Rgb(255, 255, 255);
inline constexpr TColor clRed = TColor::Rgb(255, 0, 0);
inline constexpr TColor clGreen = TColor::Rgb(0, 128, 0);
inline constexpr TColor clGray = TColor::Rgb(128, 128, 128);
inline constexpr TColor clOlive = TColor::Rgb(128, 128, 0);
inline constexpr TColor clSilver = TColor::Rgb(192, 192, 192);
inline constexpr TColor clWindowText = TColor::Sys(TColor::System::WindowText);
inline constexpr TColor clGrayText = TColor::Sys(TColor::System::GrayText);
inline constexpr TColor clBtnFace = TColor::Sys(TColor::System::BtnFace);

}  // namespace forms

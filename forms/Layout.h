#pragma once

#include <span>
#include <string_view>

#include "forms/Color.h"

namespace forms {

// A stored window layout: the form's settings and its controls in stacking order, bottom first.
// Texts are UTF-8; handler names are resolved against the form's handler table when it loads.

struct FontSpec {
    std::string_view name{};  // empty: the parent's font
    int px = 0;
    TColor color = clWindowText;
    bool bold = false;
};

enum class ControlKind { Image, Label, SpeedButton, Shape, GroupBox, Component };
enum class Transparency { Opaque, Transparent, FollowStyle };
enum class Alignment { Left, Center };

struct ControlSpec {
    std::string_view name{};
    ControlKind kind = ControlKind::Label;
    int left = 0, top = 0, width = 0, height = 0;
    std::string_view caption{};
    FontSpec font{};
    std::string_view parent{};  // empty: the form itself
    bool autoSize = true;       // labels and images
    Alignment alignment = Alignment::Left;
    Transparency transparency = Transparency::Transparent;
    TColor color = clBtnFace;  // background of opaque labels and group boxes
    bool wordWrap = false;
    TColor pen = clBlack;    // shapes
    int cornerDiameter = 0;  // shapes; 0: a quarter of the shorter side
    bool handCursor = false;
    std::string_view picture{};  // images: a Qt resource path
    std::string_view onClick{};
};

struct FormSpec {
    std::string_view name{};
    int clientWidth = 0, clientHeight = 0;
    int left = 0, top = 0;
    TColor color = clBtnFace;
    std::string_view caption{};
    FontSpec font{};
    bool borderless = false;
    bool keyPreview = false;
    bool visible = false;
    std::string_view onCreate{};
    std::string_view onKeyPress{};
    std::span<const ControlSpec> controls{};
};

}  // namespace forms

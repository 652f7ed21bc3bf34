#pragma once

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "forms/Color.h"
#include "forms/Font.h"
#include "forms/Form.h"
#include "forms/GroupBox.h"
#include "forms/Label.h"
#include "forms/Reading.h"
#include "forms/Shape.h"
#include "forms/SpeedButton.h"

// A stored window layout: the form's settings and its controls in stacking order, bottom first.
// Each control row names the member of the form it fills, and the member's type is the kind of
// control the row makes: a QLabel shows a picture, a TLabel text, a TGroupBox holds the rows that
// name it as their parent. Handlers are the form's own methods, so a misspelt member or handler
// does not compile. Texts are UTF-8.

namespace forms {

struct FontSpec {
    std::string_view Name{};  // empty: the parent's font
    int Px = 0;
    TColor Color = clWindowText;
    bool Bold = false;
};

enum class TAlignment { Left, Center };

template <class Form>
using ControlMember = std::variant<QLabel * Form::*, TLabel * Form::*, TSpeedButton * Form::*,
                                   TShape * Form::*, TGroupBox * Form::*>;

template <class Form>
struct ControlSpec {
    std::string_view Name{};
    ControlMember<Form> Control{};
    TGroupBox* Form::*Parent = nullptr;  // null: the form itself
    int Left = 0, Top = 0, Width = 0, Height = 0;
    std::string_view Caption{};
    FontSpec Font{};
    bool AutoSize = true;  // labels and pictures
    TAlignment Alignment = TAlignment::Left;
    bool Transparent = true;   // labels
    TColor Color = clBtnFace;  // background of opaque labels and of group boxes
    bool WordWrap = false;
    TColor Pen = clBlack;    // shapes
    int CornerDiameter = 0;  // shapes; 0: a quarter of the shorter side
    bool HandCursor = false;
    std::string_view Picture{};         // pictures: a Qt resource path
    TReading Reading = TReading::Read;  // labels; pictures and shapes are never read
    std::string_view Description{};     // what assistive technology says the control does
    void (Form::*OnClick)() = nullptr;
    std::u16string_view Keys{};  // buttons: the keys that press it while assistive technology is active
};

template <class Form>
struct FormSpec {
    std::string_view Name{};
    int ClientWidth = 0, ClientHeight = 0;
    FontSpec Font{};
    // Its background colour, on which the text of transparent labels is made readable. The form
    // itself is drawn in the desktop's window colour: a palette of its own would change every
    // button's outline. A form shows this colour with a picture beneath its controls.
    TColor Color = clBtnFace;
    bool Borderless = false;
    bool Visible = false;
    void (Form::*OnCreate)() = nullptr;
    void (Form::*OnKeyPress)(char16_t key) = nullptr;
    std::span<const ControlSpec<Form>> Controls{};
    TLabel* Form::*ReadingFocus = nullptr;         // see TForm::ReadingFocus
    TSpeedButton* Form::*ActiveControl = nullptr;  // see TForm::ActiveControl
};

class LayoutError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace layout {

inline QString Text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), int(utf8.size())); }

// The font and its colour, each only where the layout gives one; otherwise Qt hands the parent's
// down, as the layout means. Text on a background of the layout's own is made readable there and
// kept so: had it followed the desktop, a later change of the desktop's colours could fade it into
// that background.
inline void SetFontAndTextColor(QWidget& control, const FontSpec& font, QPalette::ColorRole textRole,
                                std::optional<QColor> background = std::nullopt) {
    if (font.Name.empty()) return;
    control.setFont(PixelFont(font.Name, font.Px, font.Bold));
    const QColor color = background ? font.Color.ToTextColorOn(*background) : font.Color.ToQColor();
    // Otherwise only a real change: a palette of its own would make the style draw this control's
    // bevels afresh instead of reusing the ones cached for every button alike.
    if (!background && control.palette().color(textRole) == color) return;
    SetPaletteColor(control, textRole, color);
}

inline void SetBackground(QWidget& control, TColor color) {
    SetPaletteColor(control, QPalette::Window, color.ToQColor());
    control.setAutoFillBackground(true);
}

// Each control with what its text would stand on where it is transparent: its parent's background.
template <class Row>
void SetUp(QLabel& picture, const Row& row, const QColor&) {
    picture.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (row.Picture.empty()) return;
    // Through QImage: QPixmap's own loading also files the picture in its cache, which nothing reads.
    picture.setPixmap(QPixmap::fromImage(QImage(Text(row.Picture))));
    if (row.AutoSize) picture.resize(picture.pixmap().size() / picture.pixmap().devicePixelRatio());
}

template <class Row>
void SetUp(TLabel& label, const Row& row, const QColor& behind) {
    // Measured once, at the end, when its font and caption are in: each measurement with another
    // font would load that font first.
    label.SetAutoSize(false);
    label.SetReading(row.Reading);
    label.setWordWrap(row.WordWrap);
    label.setAlignment(Qt::AlignTop |
                       (row.Alignment == TAlignment::Center ? Qt::AlignHCenter : Qt::AlignLeft));
    if (!row.Transparent) SetBackground(label, row.Color);
    SetFontAndTextColor(label, row.Font, QPalette::WindowText,
                        row.Transparent ? behind : row.Color.ToQColor());
    label.SetCaption(Text(row.Caption));
    label.SetAutoSize(row.AutoSize);
}

template <class Row>
void SetUp(TSpeedButton& button, const Row& row, const QColor&) {
    SetFontAndTextColor(button, row.Font, QPalette::ButtonText);
    button.setText(Text(row.Caption));
}

template <class Row>
void SetUp(TShape& shape, const Row& row, const QColor&) {
    shape.SetPen(row.Pen.ToQColor());
    shape.SetCornerDiameter(row.CornerDiameter);
}

template <class Row>
void SetUp(TGroupBox& box, const Row& row, const QColor&) {
    SetBackground(box, row.Color);
    SetFontAndTextColor(box, row.Font, QPalette::WindowText, row.Color.ToQColor());
    box.SetCaption(Text(row.Caption));
}

template <class Form, class Control>
Control MemberType(Control Form::*);

}  // namespace layout

// Loads the layout into a form that has not been loaded before: creates each control as a child of
// its parent, fills the form's member with it, and binds the form's handlers.
template <class Form>
void Load(Form& form, const FormSpec<Form>& stored) {
    form.setObjectName(layout::Text(stored.Name));
    layout::SetFontAndTextColor(form, stored.Font, QPalette::WindowText);
    form.setWindowFlag(Qt::FramelessWindowHint, stored.Borderless);
    form.setFixedSize(stored.ClientWidth, stored.ClientHeight);
    form.Visible = stored.Visible;
    if (stored.OnCreate) form.OnCreate = [&form, handler = stored.OnCreate] { (form.*handler)(); };
    if (stored.OnKeyPress) {
        form.OnKeyPress = [&form, handler = stored.OnKeyPress](char16_t key) { (form.*handler)(key); };
    }

    const QColor background = stored.Color.ToQColor();
    form.Color = background;
    for (const ControlSpec<Form>& row : stored.Controls) {
        const std::string name(row.Name);
        QWidget* parent = &form;
        if (row.Parent != nullptr) {
            parent = form.*row.Parent;
            if (parent == nullptr) throw LayoutError(name + " comes before the panel that holds it");
        }
        std::visit(
            [&](auto member) {
                using Control = std::remove_pointer_t<decltype(layout::MemberType(member))>;
                if (member == nullptr) throw LayoutError(name + " fills no member of the form");
                if (form.*member != nullptr) throw LayoutError(name + " fills a member already filled");
                auto* control = new Control(parent);
                form.*member = control;
                control->setObjectName(layout::Text(row.Name));
                // Stored bounds first: an auto-sizing control then measures from its stored place.
                control->setGeometry(row.Left, row.Top, row.Width, row.Height);
                if (row.HandCursor) control->setCursor(Qt::PointingHandCursor);
                if (!row.Description.empty())
                    control->setAccessibleDescription(layout::Text(row.Description));
                layout::SetUp(*control, row,
                              parent == &form ? background : parent->palette().color(QPalette::Window));
                if constexpr (std::is_same_v<Control, TSpeedButton>) {
                    if (row.OnClick) control->OnClick = [&form, handler = row.OnClick] { (form.*handler)(); };
                    for (const char16_t key : row.Keys) form.BindKey(key, control);
                } else if (row.OnClick) {
                    throw LayoutError(name + " is not a button and takes no click handler");
                } else if (!row.Keys.empty()) {
                    throw LayoutError(name + " is not a button and takes no keys");
                }
            },
            row.Control);
    }
    if (stored.ReadingFocus != nullptr) form.ReadingFocus = form.*stored.ReadingFocus;
    if (stored.ActiveControl != nullptr) form.ActiveControl = form.*stored.ActiveControl;
}

}  // namespace forms

#include "Unit1/Unit1Layout.h"

#include <array>

#include "Unit1/Unit1.h"
#include "assets/Assets.h"

using forms::FontSpec;
using forms::TAlignment;
// The sign, the second operand and the answer are read with the first operand, as one line.
constexpr forms::TReading Skip = forms::TReading::Skip;
using Row = forms::ControlSpec<TForm1>;

// Each row fills the member of its name.
#define CONTROL(member) .Name = #member, .Control = &TForm1::member

namespace {

constexpr FontSpec kProblemFont{"Times New Roman", 37};
constexpr FontSpec kCommandFont{"Arial", 19};
constexpr FontSpec kDigitFont{"Arial", 24};
constexpr FontSpec kHelpFont{"Arial Unicode MS", 19};
constexpr FontSpec kCommaFont{"Arial", 19, forms::clWindowText, true};
constexpr FontSpec kDeleteFont{"Arial", 16};

constexpr std::string_view kHelpText =
    "Выбор заданий производится с помощью кнопки \"задание\".\r\n"
    "Ввод ответа производится с помощью цифровых кнопок.\r\n"
    "Проверить ответ можно с помощью кнопки \"проверка\".\r\n"
    "Исправить ответ можно  с помощью кнопки \"<<\".\r\n"
    "Ссылка \"ЖЮ\" отправляет нас на сайт \"Мелисота\".";

constexpr Row Button(forms::TSpeedButton* TForm1::*member, std::string_view name, int left, int top,
                     int width, std::string_view caption, FontSpec font, void (TForm1::*onClick)(),
                     std::string_view description = {}, std::u16string_view keys = {}) {
    return {.Name = name,
            .Control = member,
            .Left = left,
            .Top = top,
            .Width = width,
            .Height = 33,
            .Caption = caption,
            .Font = font,
            .Description = description,
            .OnClick = onClick,
            .Keys = keys};
}
#define BUTTON(member, left, top, width, caption, font, ...)          \
    Button(&TForm1::member, #member, left, top, width, caption, font, \
           &TForm1::member##Click __VA_OPT__(, ) __VA_ARGS__)
// A digit's key is its own digit, on the main keyboard or the keypad.
#define DIGIT(member, left, top, caption) BUTTON(member, left, top, 66, caption, kDigitFont, {}, u"" caption)

// Qt draws every control in the desktop's style, always: what the visual-styles manifest component
// XPManifest1 turns on elsewhere, so it has no row here and the labels that follow the style are
// simply transparent.
constexpr std::array kControls{
    Row{CONTROL(Image1), .Width = 393, .Height = 612, .Picture = assets::kCard},
    Row{CONTROL(L_otv), .Left = 256, .Top = 125, .Width = 87, .Height = 42, .Caption = "L_otv",
        .Font = kProblemFont, .Reading = Skip},
    Row{CONTROL(L_pr1), .Left = 20, .Top = 125, .Width = 90, .Height = 42, .Caption = "L_pr1",
        .Font = kProblemFont},
    Row{CONTROL(Label1), .Left = 6, .Top = 25, .Width = 378, .Height = 27,
        .Caption = "Умножение десятичных дробей", .Font = {"Arial", 24, forms::clWhite}, .AutoSize = false,
        .Alignment = TAlignment::Center, .Transparent = false, .Color = forms::clGrayText},
    Row{CONTROL(Label7), .Left = 18, .Top = 352, .Width = 150, .Height = 27, .Caption = "выбор ответа",
        .Font = {"Arial Unicode MS", 24}},
    Row{CONTROL(L_ver), .Left = 128, .Top = 188, .Width = 137, .Height = 36, .Caption = "L_ver",
        .Font = {"Arial Unicode MS", 27, forms::clRed}, .AutoSize = false, .Alignment = TAlignment::Center,
        .Reading = forms::TReading::IfShown},
    Row{CONTROL(Shape5), .Left = 16, .Top = 120, .Width = 361, .Height = 55, .Pen = forms::clGray},
    BUTTON(Sbtn_dal, 264, 192, 113, "Далее", kCommandFont, "Новый пример"),
    BUTTON(SpeedButton1, 16, 192, 113, "Проверка", kCommandFont, "Проверить ответ", u"\r"),
    BUTTON(SpeedButton2, 264, 512, 113, "Выход", kCommandFont),
    DIGIT(SB7, 16, 392, "7"),
    DIGIT(SB8, 88, 392, "8"),
    DIGIT(SB9, 160, 392, "9"),
    DIGIT(SB4, 16, 432, "4"),
    DIGIT(SB5, 88, 432, "5"),
    DIGIT(SB6, 160, 432, "6"),
    DIGIT(SB1, 16, 472, "1"),
    DIGIT(SB2, 88, 472, "2"),
    DIGIT(SB3, 160, 472, "3"),
    DIGIT(SB0, 16, 512, "0"),
    // A full stop is the comma too: the keypad's decimal key gives either, as the keyboard layout has it.
    BUTTON(SB_zpt, 88, 512, 66, ",", kCommaFont, {}, u",."),
    BUTTON(SB_bs, 160, 512, 66, "BSpase", kDeleteFont, "Стереть последний знак ответа", u"\b"),
    Row{CONTROL(Lbl_z), .Left = 168, .Top = 98, .Width = 14, .Height = 64, .Caption = ".",
        .Font = {"Times New Roman", 56}, .Reading = Skip},
    Row{CONTROL(L_pr2), .Left = 140, .Top = 125, .Width = 90, .Height = 42, .Caption = "L_pr2",
        .Font = kProblemFont, .Reading = Skip},
    Row{CONTROL(Label2), .Left = 200, .Top = 56, .Width = 176, .Height = 23,
        .Caption = "на натуральное число", .Font = {"Calibri", 19}},
    Row{CONTROL(GB_spr), .Left = 35, .Top = 216, .Width = 0, .Height = 384, .Caption = "справка",
        .Font = {"Arial Unicode MS", 21, forms::clOlive}, .Color = forms::clWhite},
    Row{CONTROL(Label5), .Parent = &TForm1::GB_spr, .Left = 248, .Top = 344, .Width = 81, .Height = 33,
        .Caption = "закрыть", .Font = kHelpFont, .AutoSize = false, .Alignment = TAlignment::Center},
    Row{CONTROL(Shape8), .Parent = &TForm1::GB_spr, .Left = 248, .Top = 338, .Width = 83, .Height = 40,
        .Pen = forms::clSilver, .CornerDiameter = 10, .HandCursor = true},
    Row{CONTROL(Label6), .Parent = &TForm1::GB_spr, .Left = 8, .Top = 40, .Width = 280, .Height = 242,
        .Caption = kHelpText, .Font = {"Arial Unicode MS", 19, forms::clOlive}, .WordWrap = true},
};

// Left out, having no effect here: the caption "Form1", which no title bar shows (the taskbar shows
// the application's title); the stored place 303,185, which creation overrides; key preview, since
// the form sees every key anyway: it holds the focus itself, and a button that takes the focus while
// assistive technology is active passes on every key but Space.
constexpr forms::FormSpec<TForm1> kForm1{
    .Name = "Form1",
    .ClientWidth = 393,
    .ClientHeight = 612,
    .Font = {"MS Sans Serif", 11},
    .Color = forms::clWhite,
    .Borderless = true,
    .Visible = true,
    .OnCreate = &TForm1::FormCreate,
    .OnKeyPress = &TForm1::FormKeyPress,
    .Controls = kControls,
    .ReadingFocus = &TForm1::L_pr1,
    .ActiveControl = &TForm1::SB7,
};

}  // namespace

const forms::FormSpec<TForm1>& Form1Layout() { return kForm1; }

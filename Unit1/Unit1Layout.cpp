#include "Unit1/Unit1Layout.h"

#include <array>

#include "assets/Assets.h"

using forms::Alignment;
using forms::ControlKind;
using forms::ControlSpec;
using forms::FontSpec;
using forms::Transparency;

namespace {

constexpr FontSpec kProblemFont{"Times New Roman", 37};
constexpr FontSpec kCommandFont{"Arial", 19};
constexpr FontSpec kDigitFont{"Arial", 24};
constexpr FontSpec kHelpFont{"Arial Unicode MS", 19};

constexpr std::string_view kHelpText =
    "Выбор заданий производится с помощью кнопки \"задание\".\r\n"
    "Ввод ответа производится с помощью цифровых кнопок.\r\n"
    "Проверить ответ можно с помощью кнопки \"проверка\".\r\n"
    "Исправить ответ можно  с помощью кнопки \"<<\".\r\n"
    "Ссылка \"ЖЮ\" отправляет нас на сайт \"Мелисота\".";

constexpr ControlSpec Button(std::string_view name, int left, int top, int width, std::string_view caption,
                             FontSpec font, std::string_view onClick) {
    return {.name = name,
            .kind = ControlKind::SpeedButton,
            .left = left,
            .top = top,
            .width = width,
            .height = 33,
            .caption = caption,
            .font = font,
            .onClick = onClick};
}

constexpr ControlSpec Digit(std::string_view name, int left, int top, std::string_view caption,
                            std::string_view onClick) {
    return Button(name, left, top, 66, caption, kDigitFont, onClick);
}

constexpr std::array kControls{
    ControlSpec{
        .name = "Image1", .kind = ControlKind::Image, .width = 393, .height = 612, .picture = assets::kCard},
    ControlSpec{.name = "L_otv",
                .left = 256,
                .top = 125,
                .width = 87,
                .height = 42,
                .caption = "L_otv",
                .font = kProblemFont},
    ControlSpec{.name = "L_pr1",
                .left = 20,
                .top = 125,
                .width = 90,
                .height = 42,
                .caption = "L_pr1",
                .font = kProblemFont},
    ControlSpec{.name = "Label1",
                .left = 6,
                .top = 25,
                .width = 378,
                .height = 27,
                .caption = "Умножение десятичных дробей",
                .font = {"Arial", 24, forms::clWhite},
                .autoSize = false,
                .alignment = Alignment::Center,
                .transparency = Transparency::Opaque,
                .color = forms::clGrayText},
    ControlSpec{.name = "Label7",
                .left = 18,
                .top = 352,
                .width = 150,
                .height = 27,
                .caption = "выбор ответа",
                .font = {"Arial Unicode MS", 24}},
    ControlSpec{.name = "L_ver",
                .left = 128,
                .top = 188,
                .width = 137,
                .height = 36,
                .caption = "L_ver",
                .font = {"Arial Unicode MS", 27, forms::clRed},
                .autoSize = false,
                .alignment = Alignment::Center},
    ControlSpec{.name = "Shape5",
                .kind = ControlKind::Shape,
                .left = 16,
                .top = 120,
                .width = 361,
                .height = 55,
                .pen = forms::clGray},
    Button("Sbtn_dal", 264, 192, 113, "Далее", kCommandFont, "Sbtn_dalClick"),
    Button("SpeedButton1", 16, 192, 113, "Проверка", kCommandFont, "SpeedButton1Click"),
    Button("SpeedButton2", 264, 512, 113, "Выход", kCommandFont, "SpeedButton2Click"),
    Digit("SB7", 16, 392, "7", "SB7Click"),
    Digit("SB8", 88, 392, "8", "SB8Click"),
    Digit("SB9", 160, 392, "9", "SB9Click"),
    Digit("SB4", 16, 432, "4", "SB4Click"),
    Digit("SB5", 88, 432, "5", "SB5Click"),
    Digit("SB6", 160, 432, "6", "SB6Click"),
    Digit("SB1", 16, 472, "1", "SB1Click"),
    Digit("SB2", 88, 472, "2", "SB2Click"),
    Digit("SB3", 160, 472, "3", "SB3Click"),
    Digit("SB0", 16, 512, "0", "SB0Click"),
    Button("SB_zpt", 88, 512, 66, ",", {"Arial", 19, forms::clWindowText, true}, "SB_zptClick"),
    Button("SB_bs", 160, 512, 66, "BSpase", {"Arial", 16}, "SB_bsClick"),
    ControlSpec{.name = "Lbl_z",
                .left = 168,
                .top = 98,
                .width = 14,
                .height = 64,
                .caption = ".",
                .font = {"Times New Roman", 56}},
    ControlSpec{.name = "L_pr2",
                .left = 140,
                .top = 125,
                .width = 90,
                .height = 42,
                .caption = "L_pr2",
                .font = kProblemFont},
    ControlSpec{.name = "Label2",
                .left = 200,
                .top = 56,
                .width = 176,
                .height = 23,
                .caption = "на натуральное число",
                .font = {"Calibri", 19},
                .transparency = Transparency::FollowStyle,
                .color = forms::clWhite},
    ControlSpec{.name = "GB_spr",
                .kind = ControlKind::GroupBox,
                .left = 35,
                .top = 216,
                .width = 0,
                .height = 384,
                .caption = "справка",
                .font = {"Arial Unicode MS", 21, forms::clOlive},
                .color = forms::clWhite},
    ControlSpec{.name = "Label5",
                .left = 248,
                .top = 344,
                .width = 81,
                .height = 33,
                .caption = "закрыть",
                .font = kHelpFont,
                .parent = "GB_spr",
                .autoSize = false,
                .alignment = Alignment::Center},
    ControlSpec{.name = "Shape8",
                .kind = ControlKind::Shape,
                .left = 248,
                .top = 338,
                .width = 83,
                .height = 40,
                .parent = "GB_spr",
                .pen = forms::clSilver,
                .cornerDiameter = 10,
                .handCursor = true},
    ControlSpec{.name = "Label6",
                .left = 8,
                .top = 40,
                .width = 280,
                .height = 242,
                .caption = kHelpText,
                .font = {"Arial Unicode MS", 19, forms::clOlive},
                .parent = "GB_spr",
                .transparency = Transparency::FollowStyle,
                .wordWrap = true},
    ControlSpec{.name = "XPManifest1", .kind = ControlKind::Component},
};

constexpr forms::FormSpec kForm1{
    .name = "Form1",
    .clientWidth = 393,
    .clientHeight = 612,
    .left = 303,
    .top = 185,
    .color = forms::clWhite,
    .caption = "Form1",
    .font = {"MS Sans Serif", 11},
    .borderless = true,
    .keyPreview = true,
    .visible = true,
    .onCreate = "FormCreate",
    .onKeyPress = "FormKeyPress",
    .controls = kControls,
};

}  // namespace

const forms::FormSpec& Form1Layout() { return kForm1; }

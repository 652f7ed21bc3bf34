#include "Unit1/Unit1.h"

#include <QDesktopServices>
#include <QUrl>

#include "Unit1/Unit1Layout.h"
#include "exercise/Check.h"
#include "exercise/Keypad.h"

TForm1* Form1 = nullptr;

namespace {

// The program's home page: a fixed address, nothing from outside goes into it. The reserved
// .example domain stands in until the project has a public page of its own.
constexpr char kHomePage[] = "https://umnozhenie.example/";

}  // namespace

TForm1::TForm1(std::unique_ptr<exercise::RandomSource> random)
    : random_(random ? std::move(random) : std::make_unique<exercise::ClockRandom>()) {
    const forms::THandlers handlers{
        .notify =
            {
                {"FormCreate", [this] { FormCreate(); }},
                {"Sbtn_dalClick", [this] { Sbtn_dalClick(); }},
                {"SpeedButton1Click", [this] { SpeedButton1Click(); }},
                {"SpeedButton2Click", [this] { SpeedButton2Click(); }},
                {"SB0Click", [this] { SB0Click(); }},
                {"SB1Click", [this] { SB1Click(); }},
                {"SB2Click", [this] { SB2Click(); }},
                {"SB3Click", [this] { SB3Click(); }},
                {"SB4Click", [this] { SB4Click(); }},
                {"SB5Click", [this] { SB5Click(); }},
                {"SB6Click", [this] { SB6Click(); }},
                {"SB7Click", [this] { SB7Click(); }},
                {"SB8Click", [this] { SB8Click(); }},
                {"SB9Click", [this] { SB9Click(); }},
                {"SB_zptClick", [this] { SB_zptClick(); }},
                {"SB_bsClick", [this] { SB_bsClick(); }},
            },
        .keyPress = {{"FormKeyPress", [this](char16_t& key) { FormKeyPress(key); }}},
    };
    Load(Form1Layout(), handlers);

    Bind(Image1, "Image1");
    Bind(L_otv, "L_otv");
    Bind(L_pr1, "L_pr1");
    Bind(Label1, "Label1");
    Bind(Label7, "Label7");
    Bind(L_ver, "L_ver");
    Bind(Shape5, "Shape5");
    Bind(Sbtn_dal, "Sbtn_dal");
    Bind(SpeedButton1, "SpeedButton1");
    Bind(SpeedButton2, "SpeedButton2");
    Bind(SB7, "SB7");
    Bind(SB8, "SB8");
    Bind(SB9, "SB9");
    Bind(SB4, "SB4");
    Bind(SB5, "SB5");
    Bind(SB6, "SB6");
    Bind(SB1, "SB1");
    Bind(SB2, "SB2");
    Bind(SB3, "SB3");
    Bind(SB0, "SB0");
    Bind(SB_zpt, "SB_zpt");
    Bind(SB_bs, "SB_bs");
    Bind(Lbl_z, "Lbl_z");
    Bind(L_pr2, "L_pr2");
    Bind(Label2, "Label2");
    Bind(GB_spr, "GB_spr");
    Bind(Label5, "Label5");
    Bind(Shape8, "Shape8");
    Bind(Label6, "Label6");
    Bind(XPManifest1, "XPManifest1");
}

void TForm1::FormCreate() {
    SetBorderStyleNone();
    SetWindowRegion(forms::RoundRectRegion(0, 0, ClientWidth(), ClientHeight(), 25, 25));
    random_->SeedFromClock();
    L_pr1->SetCaption({});
    L_pr2->SetCaption({});
    L_otv->SetCaption({});
    L_ver->SetCaption({});
    SetTop(40);
    TForm::SetLeft(120);  // the display field's SetLeft(Field, int) hides the form's own
    SetDoubleBuffered(true);
    Sbtn_dal->Click();
}

void TForm1::FormKeyPress(char16_t& key) {
    if (key == 27) Close();
}

void TForm1::Sbtn_dalClick() { exercise::NewProblem(*this, *random_, problem_); }
void TForm1::SpeedButton1Click() { exercise::CheckAnswer(*this, problem_); }
void TForm1::SpeedButton2Click() { Close(); }

void TForm1::DigitClick(const forms::TSpeedButton& button) {
    exercise::TypeDigit(*this, button.Caption().toStdString());
}
void TForm1::SB0Click() { DigitClick(*SB0); }
void TForm1::SB1Click() { DigitClick(*SB1); }
void TForm1::SB2Click() { DigitClick(*SB2); }
void TForm1::SB3Click() { DigitClick(*SB3); }
void TForm1::SB4Click() { DigitClick(*SB4); }
void TForm1::SB5Click() { DigitClick(*SB5); }
void TForm1::SB6Click() { DigitClick(*SB6); }
void TForm1::SB7Click() { DigitClick(*SB7); }
void TForm1::SB8Click() { DigitClick(*SB8); }
void TForm1::SB9Click() { DigitClick(*SB9); }
void TForm1::SB_zptClick() { exercise::TypeComma(*this, SB_zpt->Caption().toStdString()); }
void TForm1::SB_bsClick() { exercise::DeleteLast(*this); }

void TForm1::Shape5MouseDown() { Close(); }

void TForm1::Shape6MouseDown() { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kHomePage))); }

// The help panel is stored collapsed; this opens it to its full width.
void TForm1::Shape7MouseDown() { GB_spr->SetWidth(343); }

forms::TLabel& TForm1::Label(exercise::Field field) const {
    switch (field) {
        case exercise::Field::L_pr1:
            return *L_pr1;
        case exercise::Field::Lbl_z:
            return *Lbl_z;
        case exercise::Field::L_pr2:
            return *L_pr2;
        case exercise::Field::L_otv:
            return *L_otv;
        case exercise::Field::L_ver:
            break;
    }
    return *L_ver;
}

std::string TForm1::Text(exercise::Field field) const { return Label(field).Caption().toStdString(); }

void TForm1::SetText(exercise::Field field, std::string_view text) {
    Label(field).SetCaption(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

int TForm1::Left(exercise::Field field) const { return Label(field).Left(); }
void TForm1::SetLeft(exercise::Field field, int left) { Label(field).SetLeft(left); }
int TForm1::Width(exercise::Field field) const { return Label(field).Width(); }

void TForm1::SetVerdictColor(exercise::Rgb color) {
    L_ver->SetFontColor(forms::TColor::Rgb(color.r, color.g, color.b));
}

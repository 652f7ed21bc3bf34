#pragma once

#include <QLabel>
#include <memory>

#include "exercise/Check.h"
#include "exercise/DisplayFields.h"
#include "exercise/Generator.h"
#include "exercise/Keypad.h"
#include "exercise/RandomSource.h"
#include "forms/Form.h"
#include "forms/GroupBox.h"
#include "forms/Label.h"
#include "forms/Shape.h"
#include "forms/SpeedButton.h"

// The trainer's one window. Its stored layout (Unit1Layout.cpp) creates every control below and
// binds the handlers; its labels are the exercise's display fields, and every button handler is one
// call into the exercise logic.
class TForm1 final : public forms::TForm, private exercise::DisplayFields {
    Q_OBJECT
public:
    // Without a source of its own the window draws from a clock-seeded generator.
    explicit TForm1(std::unique_ptr<exercise::RandomSource> random = nullptr);

    QLabel* Image1 = nullptr;
    forms::TLabel* L_otv = nullptr;
    forms::TLabel* L_pr1 = nullptr;
    forms::TLabel* Label1 = nullptr;
    forms::TLabel* Label7 = nullptr;
    forms::TLabel* L_ver = nullptr;
    forms::TShape* Shape5 = nullptr;
    forms::TSpeedButton* Sbtn_dal = nullptr;
    forms::TSpeedButton* SpeedButton1 = nullptr;
    forms::TSpeedButton* SpeedButton2 = nullptr;
    forms::TSpeedButton* SB7 = nullptr;
    forms::TSpeedButton* SB8 = nullptr;
    forms::TSpeedButton* SB9 = nullptr;
    forms::TSpeedButton* SB4 = nullptr;
    forms::TSpeedButton* SB5 = nullptr;
    forms::TSpeedButton* SB6 = nullptr;
    forms::TSpeedButton* SB1 = nullptr;
    forms::TSpeedButton* SB2 = nullptr;
    forms::TSpeedButton* SB3 = nullptr;
    forms::TSpeedButton* SB0 = nullptr;
    forms::TSpeedButton* SB_zpt = nullptr;
    forms::TSpeedButton* SB_bs = nullptr;
    forms::TLabel* Lbl_z = nullptr;
    forms::TLabel* L_pr2 = nullptr;
    forms::TLabel* Label2 = nullptr;
    forms::TGroupBox* GB_spr = nullptr;
    forms::TLabel* Label5 = nullptr;
    forms::TShape* Shape8 = nullptr;
    forms::TLabel* Label6 = nullptr;

    void FormCreate();
    void FormKeyPress(char16_t key) {
        if (key == 27) close();
    }
    void Sbtn_dalClick() { Say(exercise::NewProblem(*this, *random_, problem_)); }
    void SpeedButton1Click() { Say(exercise::CheckAnswer(*this, problem_)); }
    void SpeedButton2Click() { close(); }
    void SB0Click() { DigitClick(*SB0); }
    void SB1Click() { DigitClick(*SB1); }
    void SB2Click() { DigitClick(*SB2); }
    void SB3Click() { DigitClick(*SB3); }
    void SB4Click() { DigitClick(*SB4); }
    void SB5Click() { DigitClick(*SB5); }
    void SB6Click() { DigitClick(*SB6); }
    void SB7Click() { DigitClick(*SB7); }
    void SB8Click() { DigitClick(*SB8); }
    void SB9Click() { DigitClick(*SB9); }
    void SB_zptClick() { Say(exercise::TypeComma(*this, SB_zpt->text().toStdString())); }
    void SB_bsClick() { Say(exercise::DeleteLast(*this)); }

    // Mouse-down actions that no control of the layout is wired to.
    void Shape5MouseDown() { close(); }
    void Shape6MouseDown();
    // The help panel is stored collapsed; this opens it to its full width.
    void Shape7MouseDown() { GB_spr->resize(343, GB_spr->height()); }

private:
    // The one action of the ten digit buttons: each appends its own caption.
    void DigitClick(const QAbstractButton& button) {
        Say(exercise::TypeDigit(*this, button.text().toStdString()));
    }
    forms::TLabel& Label(exercise::Field field) const;
    // What the exercise gave to say after a press, told the screen reader through the announcer.
    void Say(exercise::Said said);
    // The card and the outline at the window's device pixel ratio: at 1 the stored picture and the
    // layout's region, at any other ratio both made afresh in the screen's own pixels. With
    // transparentCorners_ the card is transparent outside the outline too.
    void FollowDevicePixelRatio();

    std::string Text(exercise::Field field) const override;
    void SetText(exercise::Field field, std::string_view text) override;
    int Left(exercise::Field field) const override;
    void SetLeft(exercise::Field field, int left) override;
    int Width(exercise::Field field) const override;
    void SetVerdictColor(exercise::Rgb color) override;

    std::unique_ptr<exercise::RandomSource> random_;
    exercise::CurrentProblem problem_;
    QPixmap storedCard_;
    // Where a compositing manager draws the screen: some of them show the cut-off corners of the
    // window, so the window has an alpha channel and they are transparent as well.
    bool transparentCorners_ = false;
};

extern TForm1* Form1;

#pragma once

#include <memory>

#include "exercise/DisplayFields.h"
#include "exercise/Generator.h"
#include "exercise/RandomSource.h"
#include "forms/Form.h"
#include "forms/GroupBox.h"
#include "forms/Image.h"
#include "forms/Label.h"
#include "forms/Shape.h"
#include "forms/SpeedButton.h"

// The trainer's one window. Its labels are the exercise's display fields; every button handler is
// one call into the exercise logic.
class TForm1 final : public forms::TForm, private exercise::DisplayFields {
    Q_OBJECT
public:
    // Without a source of its own the window draws from a clock-seeded generator.
    explicit TForm1(std::unique_ptr<exercise::RandomSource> random = nullptr);

    forms::TImage* Image1 = nullptr;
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
    forms::TXPManifest* XPManifest1 = nullptr;

    void FormCreate();
    void FormKeyPress(char16_t& key);
    void Sbtn_dalClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SB0Click();
    void SB1Click();
    void SB2Click();
    void SB3Click();
    void SB4Click();
    void SB5Click();
    void SB6Click();
    void SB7Click();
    void SB8Click();
    void SB9Click();
    void SB_zptClick();
    void SB_bsClick();
    // Mouse-down actions that no control of the layout is wired to.
    void Shape5MouseDown();
    void Shape6MouseDown();
    void Shape7MouseDown();

private:
    void DigitClick(const forms::TSpeedButton& button);
    forms::TLabel& Label(exercise::Field field) const;

    std::string Text(exercise::Field field) const override;
    void SetText(exercise::Field field, std::string_view text) override;
    int Left(exercise::Field field) const override;
    void SetLeft(exercise::Field field, int left) override;
    int Width(exercise::Field field) const override;
    void SetVerdictColor(exercise::Rgb color) override;

    std::unique_ptr<exercise::RandomSource> random_;
    exercise::CurrentProblem problem_;
};

extern TForm1* Form1;

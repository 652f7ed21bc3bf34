#pragma once

#include <map>
#include <string>
#include <vector>

#include "exercise/DisplayFields.h"

// The display fields without a window. Labels auto-size like the real ones: a text's width is
// 10 pixels per character (an empty text measures as one space), digits 7, so chaining mistakes
// show up as wrong left edges.
class FakeDisplay final : public exercise::DisplayFields {
public:
    FakeDisplay();

    std::string Text(exercise::Field field) const override;
    void SetText(exercise::Field field, std::string_view text) override;
    int Left(exercise::Field field) const override;
    void SetLeft(exercise::Field field, int left) override;
    int Width(exercise::Field field) const override;
    void SetVerdictColor(exercise::Rgb color) override;

    static int Measure(std::string_view text);

    struct Label {
        std::string text;
        int left = 0;
        int width = 0;
    };
    std::map<exercise::Field, Label> labels;
    exercise::Rgb verdictColor = exercise::kRed;
    // Every text write that changed something, in order, e.g. "L_ver=" for a blanking.
    std::vector<std::string> writes;
};

const char* FieldName(exercise::Field field);

/*
 * Keeps each label's text, left edge and width in a map, so layout code can run without a window.
 * Setting a text remeasures its label at once, and the next Width call returns the new value.
 */
#include "FakeDisplay.h"

using exercise::Field;

const char* FieldName(Field field) {
    switch (field) {
        case Field::L_pr1:
            return "L_pr1";
        case Field::Lbl_z:
            return "Lbl_z";
        case Field::L_pr2:
            return "L_pr2";
        case Field::L_otv:
            return "L_otv";
        case Field::L_ver:
            return "L_ver";
    }
    return "?";
}

FakeDisplay::FakeDisplay() {
    // The stored places of the window's labels.
    labels[Field::L_pr1] = {"", 20, Measure("")};
    labels[Field::Lbl_z] = {".", 168, Measure(".")};
    labels[Field::L_pr2] = {"", 140, Measure("")};
    labels[Field::L_otv] = {"", 256, Measure("")};
    labels[Field::L_ver] = {"", 128, 137};
}

// Counts characters, not bytes: "6×7" gives 7 + 10 + 7 = 24, the two-byte "×" counting once.
int FakeDisplay::Measure(std::string_view text) {
    if (text.empty()) return 10;
    int width = 0;
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;  // UTF-8 continuation byte
        width += (c >= '0' && c <= '9') ? 7 : 10;
    }
    return width;
}

std::string FakeDisplay::Text(Field field) const { return labels.at(field).text; }

void FakeDisplay::SetText(Field field, std::string_view text) {
    // at() throws std::out_of_range for a field the constructor did not place, where operator[]
    // would quietly add an empty label.
    Label& label = labels.at(field);
    if (label.text == text) return;
    label.text = std::string(text);
    if (field != Field::L_ver) label.width = Measure(text);  // the verdict box has a fixed size
    // Only texts are logged; moves and colour changes leave no entry.
    writes.push_back(std::string(FieldName(field)) + "=" + label.text);
}

int FakeDisplay::Left(Field field) const { return labels.at(field).left; }
void FakeDisplay::SetLeft(Field field, int left) { labels.at(field).left = left; }
int FakeDisplay::Width(Field field) const { return labels.at(field).width; }
void FakeDisplay::SetVerdictColor(exercise::Rgb color) { verdictColor = color; }

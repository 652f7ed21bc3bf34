#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace exercise {

// The labels of the main window that make up the exercise state. Their texts are the state itself:
// the answer exists only as the text of L_otv, and a problem is present when L_pr1 has text.
enum class Field { L_pr1, Lbl_z, L_pr2, L_otv, L_ver };

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kGreen{0, 128, 0};
inline constexpr Rgb kRed{255, 0, 0};

// Texts are UTF-8. Labels size themselves to their text before SetText returns, so Width() read
// right after SetText gives the width of the new text in the label's font.
class DisplayFields {
public:
    virtual std::string Text(Field field) const = 0;
    virtual void SetText(Field field, std::string_view text) = 0;
    virtual int Left(Field field) const = 0;
    virtual void SetLeft(Field field, int left) = 0;
    virtual int Width(Field field) const = 0;
    virtual void SetVerdictColor(Rgb color) = 0;

protected:
    ~DisplayFields() = default;
};

}  // namespace exercise

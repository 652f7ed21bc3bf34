#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace exercise {

// The one way numbers become text and back: comma as the separator whatever the locale, at most
// 15 significant digits, no trailing zeros, no comma without digits after it.
std::string Render(double value);

class ConvertError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Decimal digits with at most one comma, to the nearest double. Throws ConvertError otherwise.
double Read(std::string_view text);

}  // namespace exercise

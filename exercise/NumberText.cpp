#include "exercise/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace exercise {
namespace {

constexpr int kSignificantDigits = 15;
// A double's exact decimal expansion has at most 767 significant digits, so this many are exact
// and the rounding below looks at the true value, not at an already rounded one.
constexpr int kExactDigits = 770;

struct Decimal {
    std::string digits;  // no leading zero, no trailing zeros
    int exponent = 0;    // of the first digit
};

// Rounds to 15 significant digits, half up on the 16th.
Decimal RoundedDecimal(double magnitude) {
    char buffer[kExactDigits + 16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::scientific, kExactDigits - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    std::string all;
    all += text[0];
    all.append(text.substr(2, e - 2));
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);

    std::string digits = all.substr(0, kSignificantDigits);
    if (all[kSignificantDigits] >= '5') {
        int i = kSignificantDigits - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    return {digits, exponent};
}

// The forms are built by appending to one string: GCC 12 warns falsely (-Wrestrict) when a
// literal is put in front of a temporary string with operator+.
std::string FixedForm(const Decimal& d) {
    std::string out;
    if (d.exponent < 0) {
        out.append("0,");
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out.append(d.digits);
    } else {
        const auto whole = static_cast<std::size_t>(d.exponent) + 1;
        if (d.digits.size() <= whole) {
            out.append(d.digits);
            out.append(whole - d.digits.size(), '0');
        } else {
            out.append(d.digits, 0, whole);
            out += ',';
            out.append(d.digits, whole);
        }
    }
    return out;
}

std::string ExponentForm(const Decimal& d) {
    std::string out(1, d.digits[0]);
    if (d.digits.size() > 1) {
        out += ',';
        out.append(d.digits, 1);
    }
    out += 'E';
    out += std::to_string(d.exponent);
    return out;
}

}  // namespace

std::string Render(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    if (value == 0) return "0";
    const Decimal d = RoundedDecimal(std::fabs(value));
    // Plain digits from 0,0001 up to below 10^15; outside, the exponent form. The rounded value
    // decides, so 0,0000999999999999999x that rounds to 0,0001 is written plainly.
    const bool fixed = d.exponent >= -4 && d.exponent < kSignificantDigits;
    std::string out = value < 0 ? "-" : "";
    out += fixed ? FixedForm(d) : ExponentForm(d);
    return out;
}

double Read(std::string_view text) {
    const bool onlyDigitsAndComma =
        std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == ','; });
    const auto commas = std::count(text.begin(), text.end(), ',');
    if (!onlyDigitsAndComma || commas > 1 || static_cast<std::size_t>(commas) == text.size()) {
        throw ConvertError("«" + std::string(text) + "» не является числом");
    }
    std::string pointed(text);
    std::replace(pointed.begin(), pointed.end(), ',', '.');
    double value = 0;
    const auto result =
        std::from_chars(pointed.data(), pointed.data() + pointed.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != pointed.data() + pointed.size()) {
        throw ConvertError("«" + std::string(text) + "» не является числом");
    }
    return value;
}

}  // namespace exercise

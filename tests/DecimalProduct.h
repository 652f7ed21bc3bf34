#pragma once

#include <string>

// The exact product of an operand text such as "13,57" or "13,10" and a whole factor, written in
// shortest form with a comma: computed in integer hundredths, independent of the program's own
// number text, so it can judge it.
inline std::string DecimalProduct(const std::string& decimal, int factor) {
    const auto comma = decimal.find(',');
    const std::string whole = decimal.substr(0, comma);
    std::string fraction = comma == std::string::npos ? "" : decimal.substr(comma + 1);
    fraction.resize(2, '0');
    const long long hundredths = (std::stoll(whole) * 100 + std::stoll(fraction)) * factor;
    std::string text = std::to_string(hundredths / 100);
    const auto lastTwo = static_cast<int>(hundredths % 100);
    // Both digits written directly: padding with insert(0, "0") trips GCC 12's false -Wrestrict.
    std::string cents{static_cast<char>('0' + lastTwo / 10), static_cast<char>('0' + lastTwo % 10)};
    cents.erase(cents.find_last_not_of('0') + 1);
    return cents.empty() ? text : text + "," + cents;
}

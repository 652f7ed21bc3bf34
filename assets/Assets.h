#pragma once

#include <QIcon>
#include <string_view>

// The pictures compiled into the program, by their Qt resource paths.
namespace assets {

inline constexpr std::string_view kCard = ":/umnozhenie/card.jpg";
inline constexpr std::string_view kIcon = ":/umnozhenie/umnozhenie.png";

QIcon ApplicationIcon();

}  // namespace assets

#pragma once

#include <QFont>
#include <QString>
#include <string_view>

namespace forms {

// The layout names Windows fonts. Where they are not installed, Qt is told to use free families
// with the same metrics, so that texts keep their stored widths; where they are, they are used.
void SubstituteFreeFonts();

QFont PixelFont(std::string_view name, int px, bool bold);

}  // namespace forms

#pragma once

#include <QFont>
#include <string_view>

namespace forms {

// A font of the layout, by name and character height in pixels. The layout names Windows fonts;
// where one is not installed, a free family with the same metrics stands in, so that texts keep
// their stored widths.
QFont PixelFont(std::string_view name, int px, bool bold);

}  // namespace forms

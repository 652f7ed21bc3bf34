#pragma once

#include <QFont>
#include <QStringList>
#include <string_view>

namespace forms {

// A font of the layout, by name and character height in pixels. The layout names Windows fonts;
// where one is not installed, a free family with the same metrics stands in, so that texts keep
// their stored widths.
QFont PixelFont(std::string_view name, int px, bool bold);

// The free families that would stand in for fonts of the layout and are not installed either, each
// once: without them Qt draws in whatever it finds, wider or narrower than the stored widths.
QStringList MissingFreeFamilies();

}  // namespace forms

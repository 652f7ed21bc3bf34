#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <optional>

// The scale factors the program is given from outside, before Qt sees them.
namespace startup {

// A factor as Qt reads one from its settings; null where Qt reads no number.
std::optional<double> ReadFactor(const QByteArray& text);

// Whether a window of `size` logical pixels can be drawn at `ratio`: a positive, finite ratio at
// which the window stays within the 32767 pixels a side that X11 allows and its 32-bit image
// within the 2 GiB that Qt 5's images hold (the Windows build's Qt).
bool Drawable(QSize size, double ratio);

// Tells, on one line, that `setting` (with its value) gives a scale the window cannot be drawn at,
// and that the program goes on at scale 1.
void ReportUnusableScale(const QString& setting);

// Before the application object: QT_SCALE_FACTOR and QT_SCREEN_SCALE_FACTORS, where either gives
// a scale at which a window of `size` cannot be drawn, alone or together, are reported and
// removed from the environment, so that Qt draws the window at scale 1.
void DropUnusableScaleFactors(QSize size);

}  // namespace startup

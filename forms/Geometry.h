#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>

// The window's outline and its place on the screen.
namespace forms {

// The region of a rectangle from left,top to right,bottom (exclusive) whose corners are cut by a
// quarter of an ellipse of the given width and height, as whole pixels. The ellipse may take a
// fraction, as a 25-pixel one does in device pixels at a ratio of 1.5.
QRegion RoundRectRegion(int left, int top, int right, int bottom, double ellipseWidth, double ellipseHeight);

// The picture with every pixel outside `outline`, in the picture's own pixels from its top-left
// corner, fully transparent and every pixel inside as it was; at the picture's device pixel ratio.
QImage CutOut(const QImage& picture, const QRegion& outline);

// Where a window of that size goes that is wanted at `wanted`: there, unless it would then reach
// past the right or bottom edge of `available`; then left and up just enough to fit, but never past
// the left or top edge of `available`.
QPoint FitInto(const QRect& available, QPoint wanted, QSize size);

// FitInto() the available area of the screen that holds `wanted`, or of the primary screen if none
// does.
QPoint FitOnScreen(QPoint wanted, QSize size);

}  // namespace forms

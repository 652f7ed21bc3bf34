#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QSize>

// The drawing of the window's background card, shared by the asset tool, which writes it once as
// the embedded JPEG, and by the program, which paints it afresh wherever a screen has more pixels
// than the JPEG.
namespace assets {

// The card's size in the window's own (logical) pixels.
inline constexpr QSize kCardSize{393, 612};

inline const QColor kBackdrop{240, 244, 250};
inline const QColor kFrameBlue{85, 143, 212};

// Radii of the four corners, at the outer edge of a frame line.
struct Corners {
    double topLeft, topRight, bottomRight, bottomLeft;
};

// A box whose corners are quarter circles of the given radii.
QPainterPath RoundedBox(const QRectF& box, const Corners& r);

// A frame line lying inside box: `width` thick on three sides, `bottom` thick at the bottom. Its
// inner edge runs parallel to the outer one, so a corner's inner radii are the outer radius less
// the thickness of the sides that meet there.
QPainterPath FrameLine(const QRectF& box, const Corners& r, double width, double bottom);

// The card at devicePixelRatio device pixels to each of its own, carrying that ratio: 393x612
// pixels at 1, 786x1224 at 2, and at a ratio that leaves a fraction (1.5: 589.5) rounded as Qt
// rounds a window's size, the last column then half covered.
QImage PaintCard(qreal devicePixelRatio = 1);

}  // namespace assets

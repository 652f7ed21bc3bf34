/*
 * Draws the window's card from vector paths, so it can be made at any pixel ratio. PaintCard lays
 * a white rounded box on the backdrop and two frame lines over it; each line is a pair of rounded
 * boxes, one inside the other, filled only between them.
 */
#include "assets/CardPainter.h"

#include <QPainter>

namespace assets {
namespace {

// A box whose corners are quarter ellipses, each with its own radii.
QPainterPath RoundedBox(const QRectF& box, QSizeF topLeft, QSizeF topRight, QSizeF bottomRight,
                        QSizeF bottomLeft) {
    // Runs clockwise from the end of the top left corner. Each arc lies in a rectangle of twice
    // its radii, starts where the line before it ends and sweeps -90 degrees.
    QPainterPath path;
    path.moveTo(box.left() + topLeft.width(), box.top());
    path.lineTo(box.right() - topRight.width(), box.top());
    path.arcTo(
        QRectF(box.right() - 2 * topRight.width(), box.top(), 2 * topRight.width(), 2 * topRight.height()),
        90, -90);
    path.lineTo(box.right(), box.bottom() - bottomRight.height());
    path.arcTo(QRectF(box.right() - 2 * bottomRight.width(), box.bottom() - 2 * bottomRight.height(),
                      2 * bottomRight.width(), 2 * bottomRight.height()),
               0, -90);
    path.lineTo(box.left() + bottomLeft.width(), box.bottom());
    path.arcTo(QRectF(box.left(), box.bottom() - 2 * bottomLeft.height(), 2 * bottomLeft.width(),
                      2 * bottomLeft.height()),
               270, -90);
    path.lineTo(box.left(), box.top() + topLeft.height());
    path.arcTo(QRectF(box.left(), box.top(), 2 * topLeft.width(), 2 * topLeft.height()), 180, -90);
    path.closeSubpath();
    return path;
}

}  // namespace

QPainterPath RoundedBox(const QRectF& box, const Corners& r) {
    return RoundedBox(box, {r.topLeft, r.topLeft}, {r.topRight, r.topRight}, {r.bottomRight, r.bottomRight},
                      {r.bottomLeft, r.bottomLeft});
}

QPainterPath FrameLine(const QRectF& box, const Corners& r, double width, double bottom) {
    const QRectF inner = box.adjusted(width, width, -width, -bottom);
    QPainterPath line = RoundedBox(box, r);
    // Radius 22 with width 3 and bottom 2.75 leaves an inner corner of 19 by 19.25, hence the
    // ellipses. Radii must not be less than the thickness taken off them.
    line.addPath(RoundedBox(
        inner, {r.topLeft - width, r.topLeft - width}, {r.topRight - width, r.topRight - width},
        {r.bottomRight - width, r.bottomRight - bottom}, {r.bottomLeft - width, r.bottomLeft - bottom}));
    // A point between the outlines is in one box and filled; one inside both counts twice and
    // stays empty. Both run clockwise, so a winding fill would cover the middle.
    line.setFillRule(Qt::OddEvenFill);
    return line;
}

QImage PaintCard(qreal devicePixelRatio) {
    const QRectF card(QPointF(0, 0), QSizeF(kCardSize));
    const Corners outer{17, 17, 16.5, 22};
    QImage image((card.size() * devicePixelRatio).toSize(), QImage::Format_RGB32);
    // The painter then draws in the card's own pixels, scaled to the image's.
    image.setDevicePixelRatio(devicePixelRatio);
    // RGB32 has no alpha, so this colour is what shows outside the rounded corners.
    image.fill(kBackdrop);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(RoundedBox(card, outer), Qt::white);
    painter.fillPath(FrameLine(card, outer, 3, 2.75), kFrameBlue);
    // The inner line shares the outer one's top edge, so the top shows a single line.
    painter.fillPath(FrameLine(QRectF(4, 0, 383, 608), {17.5, 17, 16.5, 12}, 3, 2.75), kFrameBlue);
    return image;
}

}  // namespace assets

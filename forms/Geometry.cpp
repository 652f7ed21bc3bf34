/*
 * Builds a round-cornered region row by row, cuts a picture to a region, and works out a top-left
 * corner that keeps a window within an area. The functions keep no state; only FitOnScreen() asks
 * Qt for the screens, leaving the arithmetic to FitInto().
 */
#include "forms/Geometry.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace forms {

QRegion RoundRectRegion(int left, int top, int right, int bottom, double ellipseWidth, double ellipseHeight) {
    const int width = right - left;
    const int height = bottom - top;
    const double rx = std::min<double>(ellipseWidth, width) / 2.0;
    const double ry = std::min<double>(ellipseHeight, height) / 2.0;
    // Rounded up, so a radius of 18.75 gives 19 rows. A zero radius gives none, which also keeps
    // the division by ry below from running.
    const int band = static_cast<int>(std::ceil(ry));
    QRegion region(left, top + band, width, std::max(0, height - 2 * band));
    // Each row within a corner band is inset by where the ellipse crosses the row's middle.
    for (int row = 0; row < band; ++row) {
        const double dy = ry - (row + 0.5);
        // The inner max() matters for radii under 0.25, where the row's middle lies outside the
        // ellipse and the root would be of a negative number.
        const double half = rx * std::sqrt(std::max(0.0, 1.0 - dy * dy / (ry * ry)));
        // With an 8 by 8 ellipse, row 0 has dy 3.5 and half about 1.94, so it is inset by 2.
        const int inset = static_cast<int>(std::lround(rx - half));
        const int rowWidth = width - 2 * inset;
        if (rowWidth <= 0) continue;
        region += QRect(left + inset, top + row, rowWidth, 1);
        // In a shape of odd height that is all curve, the middle row is added twice, which a union
        // absorbs.
        region += QRect(left + inset, bottom - 1 - row, rowWidth, 1);
    }
    return region;
}

QImage CutOut(const QImage& picture, const QRegion& outline) {
    QImage source = picture;
    // At ratio 1 the picture is drawn pixel for pixel; the copy leaves the caller's ratio alone.
    source.setDevicePixelRatio(1);
    QImage cut(source.size(), QImage::Format_ARGB32_Premultiplied);
    cut.fill(Qt::transparent);
    {
        QPainter painter(&cut);
        painter.setClipRegion(outline);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, source);
    }
    cut.setDevicePixelRatio(picture.devicePixelRatio());
    return cut;
}

QPoint FitInto(const QRect& available, QPoint wanted, QSize size) {
    // In 64 bits: a screen Qt reports at an absurd scale has edges near the ends of int's range.
    const auto fit = [](std::int64_t at, std::int64_t length, std::int64_t first, std::int64_t end) {
        // In an area from 0 to 1920, a width of 300 wanted at 1700 goes to 1620; a width of 2000
        // goes to 0.
        const std::int64_t place = at + length <= end ? at : std::max(first, end - length);
        return static_cast<int>(std::clamp<std::int64_t>(place, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
    };
    // QRect::right() is the last column inside, hence the 1, added after widening so that it
    // cannot overflow.
    return {fit(wanted.x(), size.width(), available.left(), std::int64_t{available.right()} + 1),
            fit(wanted.y(), size.height(), available.top(), std::int64_t{available.bottom()} + 1)};
}

QPoint FitOnScreen(QPoint wanted, QSize size) {
    const QScreen* screen = QGuiApplication::screenAt(wanted);
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    return screen == nullptr ? wanted : FitInto(screen->availableGeometry(), wanted, size);
}

}  // namespace forms

#include "forms/Shape.h"

#include <QPainter>
#include <algorithm>

namespace forms {

TShape::TShape(QWidget* parent) : QWidget(parent) {}

void TShape::SetPen(const QColor& pen) {
    pen_ = pen;
    update();
}

int TShape::CornerDiameter() const {
    return cornerDiameter_ > 0 ? cornerDiameter_ : std::min(width(), height()) / 4;
}

void TShape::SetCornerDiameter(int diameter) {
    cornerDiameter_ = diameter;
    update();
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(pen_, 1));
    painter.setBrush(Qt::NoBrush);
    const double radius = CornerDiameter() / 2.0;
    // Half-pixel inset puts the 1-pixel line exactly on the outermost pixels of the control.
    painter.drawRoundedRect(QRectF(0.5, 0.5, width() - 1.0, height() - 1.0), radius, radius);
}

}  // namespace forms

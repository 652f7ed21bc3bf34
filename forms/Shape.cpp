#include "forms/Shape.h"

#include <QPainter>
#include <algorithm>

namespace forms {

TShape::TShape(QWidget* parent) : TControl(parent) {}

void TShape::SetPen(TColor pen) {
    pen_ = pen;
    update();
}

void TShape::SetCornerDiameter(int diameter) {
    cornerDiameter_ = diameter;
    update();
}

int TShape::CornerDiameter() const {
    return cornerDiameter_ > 0 ? cornerDiameter_ : std::min(width(), height()) / 4;
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPen pen(pen_.ToQColor());
    pen.setWidth(1);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double radius = CornerDiameter() / 2.0;
    // Half-pixel inset puts the 1-pixel line exactly on the outermost pixels of the control.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawRoundedRect(QRectF(0.5, 0.5, width() - 1.0, height() - 1.0), radius, radius);
}

}  // namespace forms

#include "forms/GroupBox.h"

#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace forms {

TGroupBox::TGroupBox(QWidget* parent) : TControl(parent) {}

void TGroupBox::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TGroupBox::SetColor(TColor color) {
    color_ = color;
    update();
}

void TGroupBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.fillRect(rect(), color_.ToQColor());
    QStyleOptionGroupBox option;
    option.initFrom(this);
    option.text = caption_;
    option.textColor = Font().Color.ToQColor();
    // Fusion draws the caption in the palette's window text and ignores textColor.
    option.palette.setColor(QPalette::WindowText, option.textColor);
    option.textAlignment = Qt::AlignLeft;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.lineWidth = 1;
    painter.setFont(font());
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}

}  // namespace forms

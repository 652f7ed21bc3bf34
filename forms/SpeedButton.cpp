#include "forms/SpeedButton.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace forms {

TSpeedButton::TSpeedButton(QWidget* parent) : TControl(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void TSpeedButton::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TSpeedButton::Click() { RunHandler(OnClick); }

void TSpeedButton::SetDown(bool down) {
    if (down_ == down) return;
    down_ = down;
    repaint();
}

void TSpeedButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    held_ = true;
    SetDown(true);
}

// The second press of a double-click arrives as a double-click event; it is a press like any other.
void TSpeedButton::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void TSpeedButton::mouseMoveEvent(QMouseEvent* event) {
    if (held_) SetDown(rect().contains(event->position().toPoint()));
}

void TSpeedButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !held_) return;
    held_ = false;
    const bool over = rect().contains(event->position().toPoint());
    SetDown(false);
    if (over) Click();
}

void TSpeedButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= down_ ? QStyle::State_Sunken : QStyle::State_Raised;
    option.text = caption_;
    option.fontMetrics = QFontMetrics(font());
    painter.setFont(font());
    // Only a real change: any setColor gives the palette a new cache key, and the style would then
    // redraw every button's bevel instead of reusing the cached one.
    const QColor text = Font().Color.ToQColor();
    if (option.palette.color(QPalette::ButtonText) != text)
        option.palette.setColor(QPalette::ButtonText, text);
    painter.drawControl(QStyle::CE_PushButton, option);
}

}  // namespace forms

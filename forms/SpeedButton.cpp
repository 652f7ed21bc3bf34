#include "forms/SpeedButton.h"

#include <QMouseEvent>

#include "forms/Application.h"

namespace forms {

TSpeedButton::TSpeedButton(QWidget* parent) : QPushButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { RunHandler(OnClick); });
}

// Qt sends a release only to a widget it saw pressed while no other button was down: a left press
// while a button held since outside the window is still down would leave this one drawn pressed,
// its release lost. Holding the mouse for it brings that release here, and it clicks as any other.
void TSpeedButton::mousePressEvent(QMouseEvent* event) {
    QPushButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && event->buttons() != event->button() && isDown()) grabMouse();
}

void TSpeedButton::mouseReleaseEvent(QMouseEvent* event) {
    const bool held = QWidget::mouseGrabber() == this && event->button() == Qt::LeftButton;
    QPushButton::mouseReleaseEvent(event);
    if (held) releaseMouse();
}

}  // namespace forms

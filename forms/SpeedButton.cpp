#include "forms/SpeedButton.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

#include "forms/Application.h"

namespace forms {

TSpeedButton::TSpeedButton(QWidget* parent) : QPushButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (releasing_) pointerClick_.start();
        RunHandler(OnClick);
    });
}

void TSpeedButton::SetKeyboardFocusable(bool focusable) {
    setFocusPolicy(focusable ? Qt::TabFocus : Qt::NoFocus);
}

void TSpeedButton::Press() {
    const bool samePointerClick =
        pointerClick_.isValid() &&
        pointerClick_.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval();
    pointerClick_.invalidate();
    // As Qt's own Press does: drawn down for a moment, then clicked.
    if (!samePointerClick) animateClick();
}

// The arrow keys move the focus over the form as it is laid out, which the form knows; Qt's button
// would step through its own focus chain instead.
void TSpeedButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            event->ignore();
            return;
        default:
            QPushButton::keyPressEvent(event);
    }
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
    releasing_ = true;
    QPushButton::mouseReleaseEvent(event);
    releasing_ = false;
    if (held) releaseMouse();
}

}  // namespace forms

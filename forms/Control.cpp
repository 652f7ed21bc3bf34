/*
 * Keeps a control's stored font in step with its Qt widget and sends mouse presses to the handler,
 * if one is set.
 */
#include "forms/Control.h"

#include <QMouseEvent>

#include "forms/Application.h"

namespace forms {

void RunHandler(const TNotifyEvent& handler) {
    if (!handler) return;
    if (Application != nullptr) {
        Application->Guard(handler);
    } else {
        handler();
    }
}

TControl::TControl(QWidget* parent) : QWidget(parent) {}

void TControl::SetFont(const TFont& font) {
    font_ = font;
    setFont(font.ToQFont());
    FontChanged();
    update();
}

void TControl::SetFontColor(TColor color) {
    // An unchanged colour costs no repaint.
    if (font_.Color == color) return;
    font_.Color = color;
    update();
}

void TControl::mousePressEvent(QMouseEvent* event) {
    if (OnMouseDown) {
        // A handled press stays accepted; QWidget's default would pass it on to the parent.
        RunHandler(OnMouseDown);
        return;
    }
    QWidget::mousePressEvent(event);
}

}  // namespace forms

/*
 * A frame drawn beneath one control of a form, its colour worked out at each paint to stand out
 * from the given background.
 */
#include "forms/FocusRing.h"

#include <QPainter>

#include "forms/Color.h"

namespace forms {

TFocusRing::TFocusRing(QWidget& form, QColor background) : QWidget(&form), background_(background) {
    setObjectName(QStringLiteral("FocusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

// The control must be a child of the same form, since its geometry is relative to its parent and
// stackUnder orders siblings.
void TFocusRing::Surround(QWidget& control) {
    setGeometry(control.geometry().adjusted(-kWidth, -kWidth, kWidth, kWidth));
    stackUnder(&control);
    show();
}

void TFocusRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor ink = clWindowText.ToTextColorOn(background_);
    // Whole pixels, no smoothing: every pixel of the frame in the ink itself.
    const QRegion frame = QRegion(rect()) - QRegion(rect().adjusted(kWidth, kWidth, -kWidth, -kWidth));
    for (const QRect& part : frame) painter.fillRect(part, ink);
}

}  // namespace forms

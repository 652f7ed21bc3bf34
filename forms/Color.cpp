#include "forms/Color.h"

#include <QGuiApplication>
#include <QPalette>

namespace forms {

QColor TColor::ToQColor() const {
    const QPalette palette = QGuiApplication::palette();
    switch (system_) {
        case System::WindowText:
            return palette.color(QPalette::Active, QPalette::WindowText);
        case System::GrayText:
            // Desktop themes' disabled-text greys are often so light that white heading text on them
            // becomes unreadable; the classic mid grey keeps the heading legible everywhere.
            return QColor(109, 109, 109);
        case System::BtnFace:
            return palette.color(QPalette::Active, QPalette::Button);
        case System::None:
            break;
    }
    return QColor(r_, g_, b_);
}

}  // namespace forms

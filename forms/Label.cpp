#include "forms/Label.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetrics>

#include "forms/Color.h"

namespace forms {

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    // A caption is shown as it stands, never as markup.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::SetCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    // Stored texts break lines with CR LF; Qt breaks on LF alone and would draw the CR.
    QString shown = caption;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setText(shown);
    AdjustBounds();
}

void TLabel::SetSpokenText(const QString& spoken) {
    if (spoken == spoken_) return;
    spoken_ = spoken;
    // Readers keep the names they have read until told of a new one, and Qt tells only of a new
    // caption.
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    AdjustBounds();
}

void TLabel::SetFontColor(const QColor& color) {
    if (FontColor() != color) SetPaletteColor(*this, QPalette::WindowText, color);
}

void TLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) AdjustBounds();
}

void TLabel::AdjustBounds() {
    if (!autoSize_) return;
    const QFontMetrics metrics = fontMetrics();
    const QString measured = text().isEmpty() ? QStringLiteral(" ") : text();
    if (wordWrap()) {
        const QRect wrapped = metrics.boundingRect(QRect(0, 0, width(), 1 << 20), Qt::TextWordWrap, measured);
        resize(width(), wrapped.height());
    } else {
        resize(metrics.horizontalAdvance(measured), metrics.height());
    }
}

}  // namespace forms

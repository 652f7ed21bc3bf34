#include "forms/Label.h"

#include <QFontMetrics>
#include <QPainter>

namespace forms {

TLabel::TLabel(QWidget* parent) : TControl(parent) {}

void TLabel::SetCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    AdjustBounds();
    update();
}

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    AdjustBounds();
}

void TLabel::SetAlignment(Alignment alignment) {
    alignment_ = alignment;
    update();
}

void TLabel::SetTransparent(bool transparent) {
    transparent_ = transparent;
    update();
}

void TLabel::SetColor(TColor color) {
    color_ = color;
    update();
}

void TLabel::SetWordWrap(bool wordWrap) {
    wordWrap_ = wordWrap;
    AdjustBounds();
}

void TLabel::FontChanged() { AdjustBounds(); }

// Stored texts break lines with CR LF; Qt breaks on LF alone and would draw the CR.
QString TLabel::DrawnText() const {
    QString text = caption_;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

void TLabel::AdjustBounds() {
    if (!autoSize_) return;
    const QFontMetrics metrics(font());
    const QString text = caption_.isEmpty() ? QStringLiteral(" ") : DrawnText();
    if (wordWrap_) {
        // A wrapped label keeps its width and takes the height of its wrapped text.
        const QRect r = metrics.boundingRect(QRect(0, 0, width(), 1 << 20), Qt::TextWordWrap, text);
        resize(width(), r.height());
    } else {
        resize(metrics.horizontalAdvance(text), metrics.height());
    }
}

void TLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!transparent_) painter.fillRect(rect(), color_.ToQColor());
    painter.setFont(font());
    painter.setPen(Font().Color.ToQColor());
    int flags = Qt::AlignTop | (alignment_ == Alignment::Center ? Qt::AlignHCenter : Qt::AlignLeft);
    flags |= wordWrap_ ? Qt::TextWordWrap : Qt::TextSingleLine;
    // Text wider than a fixed box overflows on both sides when centred and is clipped by the box.
    painter.drawText(QRect(0, 0, width(), height()), flags, DrawnText());
}

}  // namespace forms

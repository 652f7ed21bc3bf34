#pragma once

#include <QLabel>

#include "forms/Reading.h"

namespace forms {

// A text label that sizes itself to its text. With auto-size on, every change of its text or font
// resizes it, before the change returns, to the advance and line height of the text in its own font
// with no margin (an empty text is measured as one space); a word-wrapped label keeps its width and
// takes the height of the wrapped text. Code that reads width() right after SetCaption() therefore
// sees the new text's width. QLabel::adjustSize() would add a pixel and size an empty text larger.
class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent);

    // The text as set, with its CR LF line breaks.
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);

    void SetAutoSize(bool autoSize);

    QColor FontColor() const { return palette().color(QPalette::WindowText); }
    void SetFontColor(const QColor& color);

    TReading Reading() const { return reading_; }
    void SetReading(TReading reading) { reading_ = reading; }
    // What assistive technology reads instead of the caption; empty: the caption.
    const QString& SpokenText() const { return spoken_; }
    void SetSpokenText(const QString& spoken);

protected:
    void changeEvent(QEvent* event) override;

private:
    void AdjustBounds();

    QString caption_;
    bool autoSize_ = true;
    TReading reading_ = TReading::Read;
    QString spoken_;
};

}  // namespace forms

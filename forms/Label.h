#pragma once

#include "forms/Control.h"
#include "forms/Layout.h"

namespace forms {

// A text label. With auto-size on, every change of its text resizes it, before the change returns,
// to the width and line height of the text in its font (an empty text is measured as one space),
// so code that reads Width() right after SetCaption() sees the new text's width.
class TLabel : public TControl {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent);

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    void SetAlignment(Alignment alignment);
    void SetTransparent(bool transparent);
    bool Transparent() const { return transparent_; }
    void SetColor(TColor color);
    void SetWordWrap(bool wordWrap);

protected:
    void FontChanged() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void AdjustBounds();
    QString DrawnText() const;

    QString caption_;
    bool autoSize_ = true;
    Alignment alignment_ = Alignment::Left;
    bool transparent_ = false;
    TColor color_ = clBtnFace;
    bool wordWrap_ = false;
};

}  // namespace forms

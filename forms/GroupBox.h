#pragma once

#include "forms/Control.h"

namespace forms {

// A framed panel with a caption, drawn in the desktop's style; its children are placed inside it.
class TGroupBox : public TControl {
    Q_OBJECT
public:
    explicit TGroupBox(QWidget* parent);

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    void SetColor(TColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    TColor color_ = clBtnFace;
};

}  // namespace forms

#pragma once

#include "forms/Control.h"

namespace forms {

// A rounded rectangle outlined with a 1-pixel pen and not filled.
class TShape : public TControl {
    Q_OBJECT
public:
    explicit TShape(QWidget* parent);

    void SetPen(TColor pen);
    TColor Pen() const { return pen_; }
    // 0 means a quarter of the shorter side.
    void SetCornerDiameter(int diameter);
    int CornerDiameter() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor pen_ = clBlack;
    int cornerDiameter_ = 0;
};

}  // namespace forms

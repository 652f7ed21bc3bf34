#pragma once

#include <QColor>
#include <QWidget>

namespace forms {

// A rounded rectangle outlined with a 1-pixel pen and not filled. Qt has no such widget.
class TShape : public QWidget {
    Q_OBJECT
public:
    explicit TShape(QWidget* parent);

    QColor Pen() const { return pen_; }
    void SetPen(const QColor& pen);
    // 0 means a quarter of the shorter side.
    int CornerDiameter() const;
    void SetCornerDiameter(int diameter);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor pen_ = Qt::black;
    int cornerDiameter_ = 0;
};

}  // namespace forms

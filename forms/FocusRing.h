#pragma once

#include <QColor>
#include <QWidget>

namespace forms {

// A solid frame drawn on the form around a control, outside it: the keyboard focus made plain to
// see. It lies on what the form shows behind its controls, whose colour the form's stored colour
// stands for, and takes the colour of text there (forms/Color.h), so it stands out from it at any
// desktop palette, whatever the control itself looks like. Clicks go through it.
class TFocusRing : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 3;  // in the form's own pixels, all round

    TFocusRing(QWidget& form, QColor background);

    // Shown around the control, a child of the same form, just beneath it in the stack: what lies
    // above the control lies above the ring too.
    void Surround(QWidget& control);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor background_;
};

}  // namespace forms

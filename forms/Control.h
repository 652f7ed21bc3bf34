#pragma once

#include <QWidget>
#include <functional>

#include "forms/Font.h"

namespace forms {

using TNotifyEvent = std::function<void()>;

// Runs an event handler the way every event of the program is run: a fault that escapes it is
// reported by the application, and the program carries on.
void RunHandler(const TNotifyEvent& handler);

// Every visible control: a child widget addressed by the left/top/width/height of the layout.
class TControl : public QWidget {
    Q_OBJECT
public:
    explicit TControl(QWidget* parent);

    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetLeft(int left) { move(left, y()); }
    void SetTop(int top) { move(x(), top); }
    void SetWidth(int width) { resize(width, height()); }
    void SetHeight(int height) { resize(width(), height); }
    void SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font);
    void SetFontColor(TColor color);

    TNotifyEvent OnClick;
    TNotifyEvent OnMouseDown;

protected:
    virtual void FontChanged() {}
    void mousePressEvent(QMouseEvent* event) override;

private:
    TFont font_;
};

}  // namespace forms

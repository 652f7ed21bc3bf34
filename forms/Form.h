#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QWidget>
#include <functional>

class QScreen;

namespace forms {

// A top-level window built from a stored layout (forms/Layout.h). It holds the keyboard focus
// itself, since none of its controls takes it, and hands every key but Tab to its key handler as a
// character: Esc is 27, Enter 13, Backspace 8.
class TForm : public QWidget {
    Q_OBJECT
public:
    TForm();

    // Runs the creation handler, then shows the form if its layout makes it visible.
    void DoCreate();

    std::function<void()> OnCreate;
    std::function<void(char16_t& key)> OnKeyPress;
    // Runs when the form's device pixel ratio is no longer the one it was created at or last ran
    // for: the form went to a screen of another scale, or its screen's scale changed. By then the
    // form has its size in logical pixels again.
    std::function<void()> OnDevicePixelRatioChange;
    bool Visible = false;
    // The control a screen reader's focus goes to whenever the form becomes active: no control of
    // the form takes the keyboard focus, which stays with the form itself.
    QWidget* ReadingFocus = nullptr;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void WatchScale(QScreen* screen);
    void CheckDevicePixelRatio();

    qreal ratio_ = 1;
};

// The region of a rectangle from left,top to right,bottom (exclusive) whose corners are cut by a
// quarter of an ellipse of the given width and height, as whole pixels. The ellipse may take a
// fraction, as a 25-pixel one does in device pixels at a ratio of 1.5.
QRegion RoundRectRegion(int left, int top, int right, int bottom, double ellipseWidth, double ellipseHeight);

// The picture with every pixel outside `outline`, in the picture's own pixels from its top-left
// corner, fully transparent and every pixel inside as it was; at the picture's device pixel ratio.
QImage CutOut(const QImage& picture, const QRegion& outline);

// Where a window of that size goes that is wanted at `wanted`: there, unless it would then reach
// past the right or bottom edge of `available`; then left and up just enough to fit, but never past
// the left or top edge of `available`.
QPoint FitInto(const QRect& available, QPoint wanted, QSize size);

// FitInto() the available area of the screen that holds `wanted`, or of the primary screen if none
// does.
QPoint FitOnScreen(QPoint wanted, QSize size);

}  // namespace forms

#pragma once

#include <QAccessible>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "forms/Accessible.h"

class QScreen;

namespace forms {

class TSpeedButton;

// A top-level window built from a stored layout (forms/Layout.h). It holds the keyboard focus
// itself, since none of its controls takes it, and hands every key but Tab to its key handler as a
// character: Esc is 27, Enter 13, Backspace 8.
//
// While assistive technology is active, and only then, its speed buttons take the keyboard focus
// too: Tab and Shift+Tab go through them in reading order and wrap, Left and Right move to the
// nearest button in the same row, Up and Down to the nearest button above or below, never
// wrapping (the keypad's arrows move nothing: they are the screen reader's); Space presses the
// focused one, and a key bound to a button presses it once the key handler has seen the key.
class TForm : public QWidget, private QAccessible::ActivationObserver {
    Q_OBJECT
public:
    TForm();
    ~TForm() override;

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
    // The button that has the keyboard focus first while assistive technology is active.
    TSpeedButton* ActiveControl = nullptr;
    TAnnouncer* const Announcer = new TAnnouncer(this);

    // While assistive technology is active, the key (as the key handler receives it) presses the
    // button. Held keys press it once.
    void BindKey(char16_t key, TSpeedButton* button) { keys_.emplace_back(key, button); }

    // Qt's accessibility as last heard of: active when an assistive technology is there.
    bool AccessibilityActive() const { return accessible_; }

    // A screen reader has come to the reading focus: it asked how that control relates to others,
    // as Orca does each time it presents a control. The keyboard focus may follow.
    void ReaderCameToReadingFocus();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The form draws nothing that shows the focus: Qt's own handlers would repaint the whole window
    // each time it gains or loses the keyboard focus, as a new window does once it is mapped.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void WatchScale(QScreen* screen);
    void CheckDevicePixelRatio();
    void accessibilityActiveChanged(bool active) override;
    void FollowAccessibility();
    // Leads the screen reader, once the form is active, to its main line and then to the keyboard focus.
    void GuideReader();
    // The buttons that take the keyboard focus, in the order Tab goes through them.
    QList<TSpeedButton*> FocusOrder() const;
    bool MoveFocus(int key);
    void FocusAfterReadingFocus();

    qreal ratio_ = 1;
    bool accessible_ = false;
    std::vector<std::pair<char16_t, TSpeedButton*>> keys_;
    QTimer readerPatience_;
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

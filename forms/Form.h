#pragma once

#include <QRegion>
#include <QWidget>
#include <functional>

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
    bool Visible = false;
    // The control a screen reader's focus goes to whenever the form becomes active: no control of
    // the form takes the keyboard focus, which stays with the form itself.
    QWidget* ReadingFocus = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
};

// The region of a rectangle from left,top to right,bottom (exclusive) whose corners are cut by a
// quarter of an ellipse of the given width and height, as whole pixels.
QRegion RoundRectRegion(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);

}  // namespace forms

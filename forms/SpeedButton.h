#pragma once

#include <QElapsedTimer>
#include <QPushButton>
#include <functional>

namespace forms {

// A push button that takes no keyboard focus unless told to, and runs its click handler guarded:
// a fault escaping the handler is reported and the program carries on. Qt's own button gives the
// rest: a click is a left press on it and a release over it, it is drawn down while held over it,
// the second press of a double-click is a press like the first, click() from code clicks it too,
// and Space clicks it while it has the focus.
class TSpeedButton : public QPushButton {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget* parent);

    std::function<void()> OnClick;

    // Tab and the form's arrow keys reach it; a pointer click still leaves the focus where it is.
    void SetKeyboardFocusable(bool focusable);

    // Assistive technology's Press action. A screen reader that clicks with the pointer may send
    // this as well for the same command: a press that follows a pointer click on this button
    // within the desktop's double-click interval is that click, and does nothing more.
    void Press();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool releasing_ = false;
    QElapsedTimer pointerClick_;
};

}  // namespace forms

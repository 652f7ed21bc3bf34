#pragma once

#include <QPushButton>
#include <functional>

namespace forms {

// A push button that never takes the keyboard focus and runs its click handler guarded: a fault
// escaping the handler is reported and the program carries on. Qt's own button gives the rest: a
// click is a left press on it and a release over it, it is drawn down while held over it, the second
// press of a double-click is a press like the first, and click() from code clicks it too.
class TSpeedButton : public QPushButton {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget* parent);

    std::function<void()> OnClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace forms

#pragma once

#include <QList>
#include <utility>
#include <vector>

class QKeyEvent;
class QWidget;

namespace forms {

class TSpeedButton;

// A form's keyboard use while assistive technology is active, when its speed buttons take the
// focus: Tab and Shift+Tab go through them in reading order and wrap, Left and Right move to the
// nearest button in the same row, Up and Down to the nearest button above or below, never
// wrapping, and a key bound to a button presses it.
class TKeyboardNavigation {
public:
    // activeControl: the form's button that takes the focus where none has it yet.
    TKeyboardNavigation(QWidget& form, TSpeedButton* const& activeControl);

    // The key, as the form's key handler receives it, presses the button. Held keys press it once.
    void BindKey(char16_t key, TSpeedButton* button) { keys_.emplace_back(key, button); }
    void PressBound(const QKeyEvent& event, char16_t key) const;

    // An arrow key moves the focus and is used up; the keypad's arrows move nothing.
    bool Arrow(const QKeyEvent& event);
    // False where no button takes the focus.
    bool TabTo(bool next);

    // The buttons that take the keyboard focus, in the order Tab goes through them.
    QList<TSpeedButton*> FocusOrder() const;

private:
    QWidget& form_;
    TSpeedButton* const& activeControl_;
    std::vector<std::pair<char16_t, TSpeedButton*>> keys_;
};

}  // namespace forms

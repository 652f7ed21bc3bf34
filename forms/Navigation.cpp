/*
 * Moves the keyboard focus between a form's speed buttons and clicks those bound to keys.
 * FocusOrder lists the buttons that can take the focus at that moment, and TabTo and Arrow build
 * the list anew when they look for a target, so one hidden, disabled or moved since the last key
 * needs no refresh. TabTo steps through the list by index, while Arrow compares the buttons'
 * rectangles. PressBound uses neither list nor focus, only the bindings in keys_.
 */
#include "forms/Navigation.h"

#include <QKeyEvent>
#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "forms/ReadingOrder.h"
#include "forms/SpeedButton.h"

namespace forms {

// The active control is held as a reference to the form's own pointer, so Arrow sees the button it
// names when the key comes; that pointer must outlive this object.
TKeyboardNavigation::TKeyboardNavigation(QWidget& form, TSpeedButton* const& activeControl)
    : form_(form), activeControl_(activeControl) {}

void TKeyboardNavigation::PressBound(const QKeyEvent& event, char16_t key) const {
    constexpr Qt::KeyboardModifiers kCommands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // Shift is not among the commands, so a shifted character still presses its button.
    if (key == 0 || event.isAutoRepeat() || (event.modifiers() & kCommands)) return;
    for (const auto& [bound, button] : keys_) {
        if (bound == key) {
            button->click();
            return;
        }
    }
}

QList<TSpeedButton*> TKeyboardNavigation::FocusOrder() const {
    QList<TSpeedButton*> order;
    // ReadingOrder takes only the form's direct children: a button inside a panel is not listed,
    // and the geometries Arrow compares share one coordinate system.
    for (QWidget* control : ReadingOrder(form_)) {
        auto* button = qobject_cast<TSpeedButton*>(control);
        if (button != nullptr && (button->focusPolicy() & Qt::TabFocus) && button->isVisible() &&
            button->isEnabled()) {
            order << button;
        }
    }
    return order;
}

bool TKeyboardNavigation::TabTo(bool next) {
    const QList<TSpeedButton*> order = FocusOrder();
    if (order.isEmpty()) return false;
    const auto size = order.size();
    auto at = order.indexOf(qobject_cast<TSpeedButton*>(form_.focusWidget()));
    if (at < 0) {
        at = next ? 0 : size - 1;
    } else {
        // Adding size - 1 steps back without a negative remainder: with 4 buttons, 0 goes to (0 +
        // 3) % 4 = 3.
        at = (at + (next ? 1 : size - 1)) % size;
    }
    order[at]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

namespace {

// The gap between the spans [a0, a1] and [b0, b1]; 0 where they overlap.
int Gap(int a0, int a1, int b0, int b1) { return std::max({0, b0 - a1, a0 - b1}); }

}  // namespace

bool TKeyboardNavigation::Arrow(const QKeyEvent& event) {
    // The keypad's arrows are a screen reader's review keys (in Orca's and NVDA's desktop layouts):
    // one that reaches the form is a command the reader, busy, let through, not a move.
    if (event.modifiers() & Qt::KeypadModifier) return false;
    const int key = event.key();
    const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
    if (!horizontal && key != Qt::Key_Up && key != Qt::Key_Down) return false;
    const QList<TSpeedButton*> order = FocusOrder();
    auto* from = qobject_cast<TSpeedButton*>(form_.focusWidget());
    // Also the case with no focused button, as the list holds no null.
    if (!order.contains(from)) {
        if (activeControl_ != nullptr) activeControl_->setFocus(Qt::TabFocusReason);
        return true;
    }
    const QRect r = from->geometry();
    TSpeedButton* nearest = nullptr;
    std::tuple<int, int> best;
    for (TSpeedButton* button : order) {
        const QRect g = button->geometry();
        // Strictly past the edge, which rules out the focused button itself.
        const bool beyond =
            (key == Qt::Key_Left && g.right() < r.left()) || (key == Qt::Key_Right && g.left() > r.right()) ||
            (key == Qt::Key_Up && g.bottom() < r.top()) || (key == Qt::Key_Down && g.top() > r.bottom());
        const int dx = Gap(r.left(), r.right(), g.left(), g.right());
        const int dy = Gap(r.top(), r.bottom(), g.top(), g.bottom());
        // Left and right keep to the row; up and down may step aside to the nearest button.
        if (!beyond || (horizontal && dy > 0)) continue;
        const int offset = horizontal ? std::abs(g.center().y() - r.center().y())
                                      : std::abs(g.center().x() - r.center().x());
        // Compared in order, so the offset between centres only breaks ties: two buttons 10 below
        // with dx 0 both score 100, and the one 5 off centre beats the one 20 off. On a full tie
        // the earlier in reading order stays.
        const std::tuple<int, int> distance{dx * dx + dy * dy, offset};
        if (nearest == nullptr || distance < best) {
            nearest = button;
            best = distance;
        }
    }
    if (nearest != nullptr) nearest->setFocus(Qt::TabFocusReason);
    return true;
}

}  // namespace forms

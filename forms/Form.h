#pragma once

#include <QAccessible>
#include <QWidget>
#include <functional>
#include <optional>

#include "forms/Announcer.h"
#include "forms/Navigation.h"
#include "forms/ReaderGuide.h"

class QScreen;

namespace forms {

class TFocusRing;
class TSpeedButton;

// A top-level window built from a stored layout (forms/Layout.h). It holds the keyboard focus
// itself, since none of its controls takes it, and hands every key but Tab to its key handler as a
// character: Esc is 27, Enter 13, Backspace 8.
//
// While assistive technology is active, and only then, its speed buttons take the keyboard focus
// too (forms/Navigation.h): Space presses the focused one, and a key bound to a button presses it
// once the key handler has seen the key; and the screen reader is led to the form's main line and
// then to the keyboard focus whenever the form becomes active (forms/ReaderGuide.h); the focused
// button has a ring around it (forms/FocusRing.h).
class TForm : public QWidget, private QAccessible::ActivationObserver {
    Q_OBJECT
public:
    TForm();
    ~TForm() override;

    // Runs the creation handler, then shows the form if its layout makes it visible.
    void DoCreate();

    std::function<void()> OnCreate;
    std::function<void(char16_t key)> OnKeyPress;
    // Runs when the form's device pixel ratio is no longer the one it was created at or last ran
    // for: the form went to a screen of another scale, or its screen's scale changed. By then the
    // form has its size in logical pixels again.
    std::function<void()> OnDevicePixelRatioChange;
    bool Visible = false;
    // What the form shows behind its controls, as its layout gives it.
    QColor Color = Qt::white;
    // The form's main line, where a screen reader's focus goes whenever the form becomes active: no
    // control of the form takes the keyboard focus, which stays with the form itself.
    QWidget* ReadingFocus = nullptr;
    // The button that has the keyboard focus first while assistive technology is active.
    TSpeedButton* ActiveControl = nullptr;
    TAnnouncer* const Announcer = new TAnnouncer(this);
    // Whether a window manager runs, which activates the form once it is shown. Asked only while
    // assistive technology is active: where it says no, the form activates itself, as a pupil who
    // cannot see it has no way to click it.
    std::function<bool()> WindowManagerRuns;

    // While assistive technology is active, the key (as the key handler receives it) presses the
    // button. Held keys press it once.
    void BindKey(char16_t key, TSpeedButton* button) { navigation_.BindKey(key, button); }

    // Qt's accessibility as last heard of: active when an assistive technology is there, and Qt
    // reaches it (forms/QtVersion.h).
    bool AccessibilityActive() const { return accessible_; }

    // A screen reader has come to the reading focus (see TReaderGuide::ReaderCame): the keyboard
    // focus may follow.
    void ReaderCameToReadingFocus() { guide_.ReaderCame(); }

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
    bool Reaching(bool active);
    void ActivateWhereAlone();
    void FollowFocus(QWidget* focused);

    qreal ratio_ = 1;
    bool accessible_ = false;
    // Whether Qt's accessibility reached the screen reader when it first turned on; it is as it
    // was then for the rest of the program's run.
    std::optional<bool> reaching_;
    TFocusRing* ring_ = nullptr;  // made when first shown
    QMetaObject::Connection following_;
    TKeyboardNavigation navigation_{*this, ActiveControl};
    TReaderGuide guide_{*this, ReadingFocus, ActiveControl, *Announcer, accessible_};
};

}  // namespace forms

#include "forms/Form.h"

#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPixmapCache>
#include <QScreen>
#include <QWindow>

#include "forms/Application.h"
#include "forms/FocusRing.h"
#include "forms/QtVersion.h"
#include "forms/SpeedButton.h"

namespace forms {

TForm::TForm() : QWidget(nullptr) {
    setFocusPolicy(Qt::StrongFocus);
    // A move to another screen reaches the form as an event (see event()); a new scale of the
    // screen it stays on shows in Qt 6.4 only as a change of that screen's DPI and geometry.
    for (QScreen* screen : QGuiApplication::screens()) WatchScale(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &TForm::WatchScale);
    QAccessible::installActivationObserver(this);
    following_ = connect(qApp, &QApplication::focusChanged, this,
                         [this](QWidget*, QWidget* now) { FollowFocus(now); });
}

TForm::~TForm() {
    QAccessible::removeActivationObserver(this);
    // Qt moves the focus away while it takes the form apart, and the form is not one by then.
    disconnect(following_);
}

void TForm::DoCreate() {
    ratio_ = devicePixelRatioF();
    // Not asked while the form is being constructed: asked then, the accessibility bridge starts
    // before the form is complete, and LeakSanitizer's check at the program's end can crash.
    accessible_ = Reaching(QAccessible::isActive());
    FollowAccessibility();
    RunHandler(OnCreate);
    if (Visible) {
        show();
        ActivateWhereAlone();
    }
    // Placed and shown, the form is on its screen, which need not be the one it was created for.
    CheckDevicePixelRatio();
}

bool TForm::event(QEvent* event) {
    if (event->type() == QEvent::ScreenChangeInternal) {
        QMetaObject::invokeMethod(this, &TForm::CheckDevicePixelRatio, Qt::QueuedConnection);
    }
    return QWidget::event(event);
}

void TForm::WatchScale(QScreen* screen) {
    // Queued: the form's ratio is right only once Qt has dealt with the change in full.
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, &TForm::CheckDevicePixelRatio,
            Qt::QueuedConnection);
    connect(screen, &QScreen::geometryChanged, this, &TForm::CheckDevicePixelRatio, Qt::QueuedConnection);
}

void TForm::CheckDevicePixelRatio() {
    const qreal ratio = devicePixelRatioF();
    if (ratio == ratio_) return;
    ratio_ = ratio;
    // Qt 6.4 leaves a window whose screen changed its scale at its old size in device pixels, so
    // that in logical pixels it is no longer the widget's size, and its backing store with it.
    QWindow* window = windowHandle();
    if (window != nullptr && window->geometry() != geometry()) {
        window->setGeometry(geometry());
        backingStore()->resize(size());
        // The resized store holds nothing, and Qt would take opaque children for painted still.
        update();
        for (QWidget* child : findChildren<QWidget*>()) child->update();
    }
    // The style keeps the bevels it drew, but not the ratio they were drawn for.
    QPixmapCache::clear();
    RunHandler(OnDevicePixelRatioChange);
}

void TForm::keyPressEvent(QKeyEvent* event) {
    if (accessible_ && navigation_.Arrow(*event)) return;
    char16_t key = 0;
    switch (event->key()) {
        case Qt::Key_Escape:
            key = 27;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            key = 13;
            break;
        case Qt::Key_Backspace:
            key = 8;
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return;
        default:
            if (event->text().isEmpty()) return;
            key = event->text().front().unicode();
    }
    if (OnKeyPress) RunHandler([&] { OnKeyPress(key); });
    if (accessible_) navigation_.PressBound(*event, key);
}

bool TForm::focusNextPrevChild(bool next) {
    return (accessible_ && navigation_.TabTo(next)) || QWidget::focusNextPrevChild(next);
}

void TForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // After Qt's own focus event for the form, which would leave the reader on the window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && accessible_) {
        QMetaObject::invokeMethod(&guide_, &TReaderGuide::Guide, Qt::QueuedConnection);
    }
}

void TForm::focusInEvent(QFocusEvent*) {}
void TForm::focusOutEvent(QFocusEvent*) {}

void TForm::accessibilityActiveChanged(bool active) {
    active = Reaching(active);
    // Qt may tell the same news more than once.
    if (active == accessible_) return;
    accessible_ = active;
    FollowAccessibility();
}

// Qt's accessibility that does not reach the screen reader is left alone: its keys would type
// unheard.
bool TForm::Reaching(bool active) {
    if (active && !reaching_) reaching_ = qt::AccessibilityReachesReader();
    return active && *reaching_;
}

void TForm::FollowAccessibility() {
    for (TSpeedButton* button : findChildren<TSpeedButton*>()) button->SetKeyboardFocusable(accessible_);
    // Qt's styles draw the focus only once it has moved by keyboard; here it always has.
    setAttribute(Qt::WA_KeyboardFocusChange, accessible_);
    const bool onButton = qobject_cast<TSpeedButton*>(focusWidget()) != nullptr;
    if (!accessible_) {
        if (onButton) setFocus(Qt::OtherFocusReason);
    } else if (isActiveWindow()) {
        guide_.Guide();
    } else {
        // Activated later, the form starts from itself, not from the first button Qt would pick.
        if (!onButton) setFocus(Qt::OtherFocusReason);
        ActivateWhereAlone();
    }
}

void TForm::ActivateWhereAlone() {
    if (!accessible_ || !isVisible() || isActiveWindow() || !WindowManagerRuns || WindowManagerRuns()) return;
    activateWindow();
}

// Qt's styles mark the focus inside the button, too faintly for many eyes and palettes.
void TForm::FollowFocus(QWidget* focused) {
    auto* button = qobject_cast<TSpeedButton*>(focused);
    if (accessible_ && button != nullptr && button->parentWidget() == this) {
        if (ring_ == nullptr) ring_ = new TFocusRing(*this, Color);
        ring_->Surround(*button);
    } else if (ring_ != nullptr) {
        ring_->hide();
    }
}

}  // namespace forms

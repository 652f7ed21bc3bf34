#include "forms/Form.h"

#include <QAccessible>
#include <QBackingStore>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "forms/Accessible.h"
#include "forms/Application.h"
#include "forms/SpeedButton.h"

namespace forms {
namespace {

// How long the keyboard focus waits for a screen reader to come to the reading focus. Only a desktop
// whose accessibility is on with no reader running waits it out; Orca on a busy machine took over
// 2 s to come.
constexpr int kReaderPatience = 5000;  // ms

}  // namespace

TForm::TForm() : QWidget(nullptr) {
    setFocusPolicy(Qt::StrongFocus);
    // A move to another screen reaches the form as an event (see event()); a new scale of the
    // screen it stays on shows in Qt 6.4 only as a change of that screen's DPI and geometry.
    for (QScreen* screen : QGuiApplication::screens()) WatchScale(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &TForm::WatchScale);
    QAccessible::installActivationObserver(this);
    readerPatience_.setSingleShot(true);
    readerPatience_.setInterval(kReaderPatience);
    connect(&readerPatience_, &QTimer::timeout, this, &TForm::FocusAfterReadingFocus);
}

TForm::~TForm() { QAccessible::removeActivationObserver(this); }

void TForm::DoCreate() {
    ratio_ = devicePixelRatioF();
    // Not asked while the form is being constructed: asked then, the program's end under
    // LeakSanitizer crashed its check about every other run.
    accessible_ = QAccessible::isActive();
    FollowAccessibility();
    RunHandler(OnCreate);
    if (Visible) show();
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
    // The keypad's arrows are a screen reader's review keys (in Orca's and NVDA's desktop layouts):
    // one that reaches the form is a command the reader, busy, let through, not a move.
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    if (accessible_ && !keypad && MoveFocus(event->key())) return;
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
    constexpr Qt::KeyboardModifiers kCommands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (!accessible_ || key == 0 || event->isAutoRepeat() || (event->modifiers() & kCommands)) return;
    for (const auto& [bound, button] : keys_) {
        if (bound == key) {
            button->click();
            return;
        }
    }
}

void TForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // After Qt's own focus event for the form, which would leave the reader on the window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && accessible_) {
        QMetaObject::invokeMethod(this, &TForm::GuideReader, Qt::QueuedConnection);
    }
}

void TForm::focusInEvent(QFocusEvent*) {}
void TForm::focusOutEvent(QFocusEvent*) {}

void TForm::accessibilityActiveChanged(bool active) {
    // Qt may tell the same news more than once.
    if (active == accessible_) return;
    accessible_ = active;
    FollowAccessibility();
}

void TForm::FollowAccessibility() {
    for (TSpeedButton* button : findChildren<TSpeedButton*>()) button->SetKeyboardFocusable(accessible_);
    // Qt's styles draw the focus only once it has moved by keyboard; here it always has.
    setAttribute(Qt::WA_KeyboardFocusChange, accessible_);
    const bool onButton = qobject_cast<TSpeedButton*>(focusWidget()) != nullptr;
    if (!accessible_) {
        if (onButton) setFocus(Qt::OtherFocusReason);
    } else if (isActiveWindow()) {
        GuideReader();
    } else if (!onButton) {
        // Activated later, the form starts from itself, not from the first button Qt would pick.
        setFocus(Qt::OtherFocusReason);
    }
}

void TForm::GuideReader() {
    if (!accessible_) return;
    // Without Qt's own bridge (on the offscreen platform) no event reaches anyone to wait for.
    if (ReadingFocus == nullptr || !QAccessible::isActive()) return FocusAfterReadingFocus();
    QAccessibleEvent focus(ReadingFocus, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    // Orca passes over a focus event that a newer one overtakes before Orca gets to it, which a
    // loaded machine makes likely at once after an activation: so the button's waits until the
    // reader has come to the reading focus.
    readerPatience_.start();
}

void TForm::ReaderCameToReadingFocus() {
    if (!readerPatience_.isActive()) return;
    readerPatience_.stop();
    // Not while the reader's question is being answered.
    QMetaObject::invokeMethod(this, &TForm::FocusAfterReadingFocus, Qt::QueuedConnection);
}

void TForm::FocusAfterReadingFocus() {
    if (!accessible_ || !isActiveWindow()) return;
    QWidget* focused = focusWidget();
    if (qobject_cast<TSpeedButton*>(focused) != nullptr) {
        QAccessibleEvent focus(focused, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    } else if (ActiveControl != nullptr) {
        ActiveControl->setFocus(Qt::ActiveWindowFocusReason);
    }
}

QList<TSpeedButton*> TForm::FocusOrder() const {
    QList<TSpeedButton*> order;
    for (QWidget* control : ReadingOrder(*this)) {
        auto* button = qobject_cast<TSpeedButton*>(control);
        if (button != nullptr && (button->focusPolicy() & Qt::TabFocus) && button->isVisible() &&
            button->isEnabled()) {
            order << button;
        }
    }
    return order;
}

bool TForm::focusNextPrevChild(bool next) {
    const QList<TSpeedButton*> order = accessible_ ? FocusOrder() : QList<TSpeedButton*>();
    if (order.isEmpty()) return QWidget::focusNextPrevChild(next);
    const auto size = order.size();
    auto at = order.indexOf(qobject_cast<TSpeedButton*>(focusWidget()));
    if (at < 0) {
        at = next ? 0 : size - 1;
    } else {
        at = (at + (next ? 1 : size - 1)) % size;
    }
    order[at]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

namespace {

// The gap between the spans [a0, a1] and [b0, b1]; 0 where they overlap.
int Gap(int a0, int a1, int b0, int b1) { return std::max({0, b0 - a1, a0 - b1}); }

}  // namespace

bool TForm::MoveFocus(int key) {
    const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
    if (!horizontal && key != Qt::Key_Up && key != Qt::Key_Down) return false;
    const QList<TSpeedButton*> order = FocusOrder();
    auto* from = qobject_cast<TSpeedButton*>(focusWidget());
    if (!order.contains(from)) {
        if (ActiveControl != nullptr) ActiveControl->setFocus(Qt::TabFocusReason);
        return true;
    }
    const QRect r = from->geometry();
    TSpeedButton* nearest = nullptr;
    std::tuple<int, int> best;
    for (TSpeedButton* button : order) {
        const QRect g = button->geometry();
        const bool beyond =
            (key == Qt::Key_Left && g.right() < r.left()) || (key == Qt::Key_Right && g.left() > r.right()) ||
            (key == Qt::Key_Up && g.bottom() < r.top()) || (key == Qt::Key_Down && g.top() > r.bottom());
        const int dx = Gap(r.left(), r.right(), g.left(), g.right());
        const int dy = Gap(r.top(), r.bottom(), g.top(), g.bottom());
        // Left and right keep to the row; up and down may step aside to the nearest button.
        if (!beyond || (horizontal && dy > 0)) continue;
        const int offset = horizontal ? std::abs(g.center().y() - r.center().y())
                                      : std::abs(g.center().x() - r.center().x());
        const std::tuple<int, int> distance{dx * dx + dy * dy, offset};
        if (nearest == nullptr || distance < best) {
            nearest = button;
            best = distance;
        }
    }
    if (nearest != nullptr) nearest->setFocus(Qt::TabFocusReason);
    return true;
}

QRegion RoundRectRegion(int left, int top, int right, int bottom, double ellipseWidth, double ellipseHeight) {
    const int width = right - left;
    const int height = bottom - top;
    const double rx = std::min<double>(ellipseWidth, width) / 2.0;
    const double ry = std::min<double>(ellipseHeight, height) / 2.0;
    const int band = static_cast<int>(std::ceil(ry));
    QRegion region(left, top + band, width, std::max(0, height - 2 * band));
    // Each row within a corner band is inset by where the ellipse crosses the row's middle.
    for (int row = 0; row < band; ++row) {
        const double dy = ry - (row + 0.5);
        const double half = rx * std::sqrt(std::max(0.0, 1.0 - dy * dy / (ry * ry)));
        const int inset = static_cast<int>(std::lround(rx - half));
        const int rowWidth = width - 2 * inset;
        if (rowWidth <= 0) continue;
        region += QRect(left + inset, top + row, rowWidth, 1);
        region += QRect(left + inset, bottom - 1 - row, rowWidth, 1);
    }
    return region;
}

QImage CutOut(const QImage& picture, const QRegion& outline) {
    QImage source = picture;
    source.setDevicePixelRatio(1);
    QImage cut(source.size(), QImage::Format_ARGB32_Premultiplied);
    cut.fill(Qt::transparent);
    {
        QPainter painter(&cut);
        painter.setClipRegion(outline);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, source);
    }
    cut.setDevicePixelRatio(picture.devicePixelRatio());
    return cut;
}

QPoint FitInto(const QRect& available, QPoint wanted, QSize size) {
    const auto fit = [](int at, int length, int first, int end) {
        return at + length <= end ? at : std::max(first, end - length);
    };
    return {fit(wanted.x(), size.width(), available.left(), available.left() + available.width()),
            fit(wanted.y(), size.height(), available.top(), available.top() + available.height())};
}

QPoint FitOnScreen(QPoint wanted, QSize size) {
    const QScreen* screen = QGuiApplication::screenAt(wanted);
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    return screen == nullptr ? wanted : FitInto(screen->availableGeometry(), wanted, size);
}

}  // namespace forms

#include "forms/KeyRoute.h"

#include <QAccessible>
#include <QKeyEvent>

namespace forms {
namespace {

// The keypad key that types this event's text with Num Lock on: a digit or the decimal key.
bool TypesOnKeypad(const QKeyEvent& event) {
    const QString text = event.text();
    return (event.modifiers() & Qt::KeypadModifier) && text.size() == 1 &&
           (text.front().isDigit() || text.front() == QLatin1Char('.') || text.front() == QLatin1Char(','));
}

}  // namespace

std::unique_ptr<QKeyEvent> TKeyRoute::Reroute(const QKeyEvent& event) {
    bool repeat = event.isAutoRepeat();
    if (event.type() == QEvent::KeyRelease) {
        released_ = true;
        releasedKey_ = event.nativeScanCode();
        releasedAt_ = event.timestamp();
    } else {
        // No hand lets a key go and presses it again within the same millisecond.
        repeat = repeat ||
                 (released_ && event.nativeScanCode() == releasedKey_ && event.timestamp() == releasedAt_);
        released_ = false;
    }
    // A repeat that types is kept from the reader too, which would echo every one of them.
    const bool round = TypesOnKeypad(event) || (repeat && (!event.isAutoRepeat() || !event.text().isEmpty()));
    if (!round) return nullptr;
    auto copy = std::make_unique<QKeyEvent>(event.type(), event.key(), event.modifiers(),
                                            event.nativeScanCode(), event.nativeVirtualKey(),
                                            event.nativeModifiers(), event.text(), repeat, event.count());
    copy->setTimestamp(event.timestamp());
    return copy;
}

bool TRoutedApplication::notify(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    // Qt delivers a key to the window first, which hands it on to the focused widget. Accessibility
    // is asked of keys alone: asked of every event from the first on, it made Qt start its bridge
    // so early that the program never appeared on the bus.
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && event->spontaneous() &&
        receiver->isWindowType() && QAccessible::isActive()) {
        if (const std::unique_ptr<QKeyEvent> copy = keys_.Reroute(*static_cast<QKeyEvent*>(event))) {
            return QApplication::notify(receiver, copy.get());
        }
    }
    return QApplication::notify(receiver, event);
}

}  // namespace forms

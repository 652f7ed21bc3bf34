#pragma once

#include <QApplication>
#include <memory>

class QKeyEvent;

namespace forms {

// Key events as the window system hands them to the program, before Qt's accessibility bridge
// passes each to the screen reader and holds it until the reader answers. The bridge takes only
// the window system's own events; two kinds go round it, as copies delivered in their stead:
// - the keypad's digits and decimal key with Num Lock on: the bridge would tell the reader the
//   key without Num Lock, which Orca's desktop layout then runs as a review command, so the key
//   reaches the program unheard by the reader, as it would with Num Lock known;
// - a key press made by the server's auto-repeat (a release and a press of the same key at the
//   same time, which Qt does not always mark as a repeat): marked as a repeat; and every repeat of
//   a key that has text, press and release, which the reader would echo as often as it repeats
//   although the program takes the key once.
class TKeyRoute {
public:
    // For a key event as the window system delivers it, in turn: the event to deliver instead of
    // it, or none where it goes on as it is.
    std::unique_ptr<QKeyEvent> Reroute(const QKeyEvent& event);

private:
    bool released_ = false;
    quint32 releasedKey_ = 0;
    quint64 releasedAt_ = 0;
};

// Qt's application object, whose key events take their route while assistive technology is
// active.
class TRoutedApplication : public QApplication {
public:
    using QApplication::QApplication;

protected:
    bool notify(QObject* receiver, QEvent* event) override;

private:
    TKeyRoute keys_;
};

}  // namespace forms

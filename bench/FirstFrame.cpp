/*
 * Waits for a window's first paint with a one-shot event filter, then runs the callback from the
 * event queue; the exit can serve as that callback.
 */
#include "FirstFrame.h"

#include <QEvent>
#include <QMetaObject>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace bench {
namespace {

class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget& window, std::function<void()> then)
        : QObject(&window), window_(window), then_(std::move(then)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Paint) {
            // Removed at the first paint, so later paints cannot queue then_ again.
            window_.removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    then_();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        // False passes the event on, so the window still paints.
        return false;
    }

private:
    QWidget& window_;
    std::function<void()> then_;
};

}  // namespace

void AfterFirstFrame(QWidget& window, std::function<void()> then) {
    new FirstPaintWatch(window, std::move(then));
}

void ExitNow() {
    // _Exit need not write out stdio buffers, so pending output is flushed first.
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace bench

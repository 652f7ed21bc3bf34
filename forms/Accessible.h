#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QWidget;

namespace forms {

// How a label reads to assistive technology.
enum class TReading {
    Read,      // as a label named by its text
    Skip,      // not at all: decoration, or read as part of another control
    Announce,  // as a label, and each text it is given is said by the form's announcer
    Focus,     // as the form's main line: where the screen reader starts whenever the form is activated
};

// What a form says to a screen reader unasked, one short text at a time. It reads as a status bar
// holding a notification. With Qt 6.8 each text goes as an announcement; before it, the
// notification is shown with it: Orca (before 48) speaks a notification shown in a status bar by
// its text alone, where one elsewhere is spoken after the word "notification".
class TAnnouncer : public QObject {
    Q_OBJECT
public:
    explicit TAnnouncer(QWidget* form);

    const QString& Text() const { return text_; }
    // Said each time, the same text again too, while assistive technology is active; an empty
    // text says nothing.
    void Say(const QString& text);

    QObject* Notification() const { return notification_; }

private:
    QString text_;
    QObject* notification_ = new QObject(this);
};

// Lets Qt build the form layer's accessible objects: a form reads as a window named by its
// accessible name, with its controls in reading order (row by row, each row left to right) and
// without decoration (pictures, shapes, collapsed panels, labels that skip); a panel the same way.
// Qt only asks for them once an assistive technology is active.
void InstallAccessibility();

// The controls of a form or panel that assistive technology reads, in reading order.
QList<QWidget*> ReadingOrder(const QWidget& container);

}  // namespace forms

#pragma once

#include <QObject>
#include <QString>

namespace forms {

// What a form says to a screen reader unasked, one short text at a time. It reads as a status bar
// holding a notification. With Qt 6.8 each text goes as an announcement; before it, the
// notification is shown with it: Orca (before 48) speaks a notification shown in a status bar by
// its text alone, where one elsewhere is spoken after the word "notification".
class TAnnouncer : public QObject {
    Q_OBJECT
public:
    explicit TAnnouncer(QObject* form);

    const QString& Text() const { return text_; }
    // Said each time, the same text again too, while assistive technology is active; an empty
    // text says nothing.
    void Say(const QString& text);

    QObject* Notification() const { return notification_; }

private:
    QString text_;
    QObject* notification_ = new QObject(this);
};

}  // namespace forms

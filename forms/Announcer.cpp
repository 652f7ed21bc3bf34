#include "forms/Announcer.h"

#include <QAccessible>

namespace forms {

TAnnouncer::TAnnouncer(QObject* form) : QObject(form) {}

void TAnnouncer::Say(const QString& text) {
    text_ = text;
    if (text_.isEmpty() || !QAccessible::isActive()) return;
    QAccessibleEvent shown(notification_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

}  // namespace forms

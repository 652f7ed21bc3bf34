/*
 * Keeps the latest text and passes it on to be announced while assistive technology is active.
 */
#include "forms/Announcer.h"

#include <QAccessible>

#include "forms/QtVersion.h"

namespace forms {

TAnnouncer::TAnnouncer(QObject* form) : QObject(form) {}

void TAnnouncer::Say(const QString& text) {
    text_ = text;
    if (text_.isEmpty() || !QAccessible::isActive()) return;
    qt::Announce(*this);
}

}  // namespace forms

#include <QAccessible>

#include "forms/Announcer.h"
#include "forms/QtVersion.h"

namespace forms::qt {

// Qt 5.15 and 6.4 have no announcement: the notification is shown again, and read by its name.
void Announce(TAnnouncer& announcer) {
    QAccessibleEvent shown(announcer.Notification(), QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

}  // namespace forms::qt

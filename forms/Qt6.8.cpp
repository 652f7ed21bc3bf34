#include <QAccessible>

#include "forms/Announcer.h"
#include "forms/QtVersion.h"

namespace forms::qt {

// From the form, the window a screen reader follows.
void Announce(TAnnouncer& announcer) {
    QAccessibleAnnouncementEvent announcement(announcer.parent(), announcer.Text());
    QAccessible::updateAccessibility(&announcement);
}

}  // namespace forms::qt

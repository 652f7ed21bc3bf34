#pragma once

#include <QList>

class QWidget;

namespace forms {

// How a label reads to assistive technology.
enum class TReading {
    Read,      // as a label named by its text
    Skip,      // not at all: decoration, or read as part of another control
    Announce,  // as a notification, spoken by itself whenever it is given a text
    Focus,     // as the form's main line: the screen reader's focus, every new spoken text said
};

// Lets Qt build the form layer's accessible objects: a form reads as a window named by its
// accessible name, with its controls in reading order (row by row, each row left to right) and
// without decoration (pictures, shapes, collapsed panels, labels that skip); a panel the same way.
// Qt only asks for them once an assistive technology is active.
void InstallAccessibility();

// The controls of a form or panel that assistive technology reads, in reading order.
QList<QWidget*> ReadingOrder(const QWidget& container);

}  // namespace forms

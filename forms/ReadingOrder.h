#pragma once

#include <QList>

class QWidget;

namespace forms {

// The controls of a form or panel that assistive technology reads, in reading order (row by row,
// each row left to right), without decoration (pictures, shapes, collapsed panels, labels that skip).
QList<QWidget*> ReadingOrder(const QWidget& container);

}  // namespace forms

#include "forms/ReadingOrder.h"

#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <iterator>

#include "forms/FocusRing.h"
#include "forms/Label.h"
#include "forms/Shape.h"

namespace forms {
namespace {

bool Reads(const QWidget& control) {
    // A panel collapsed to no width shows nothing, so nothing of it is read either.
    if (control.isWindow() || control.width() <= 0 || control.height() <= 0) return false;
    if (qobject_cast<const TShape*>(&control) != nullptr) return false;
    // It marks where the focus is, which the reader hears anyway.
    if (qobject_cast<const TFocusRing*>(&control) != nullptr) return false;
    if (const auto* label = qobject_cast<const TLabel*>(&control)) return label->Reading() != TReading::Skip;
    if (const auto* picture = qobject_cast<const QLabel*>(&control)) return picture->pixmap().isNull();
    return true;
}

}  // namespace

QList<QWidget*> ReadingOrder(const QWidget& container) {
    QList<QWidget*> read;
    for (QObject* child : container.children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control != nullptr && Reads(*control)) read << control;
    }
    std::stable_sort(read.begin(), read.end(),
                     [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    // A row is what overlaps vertically; each row reads from left to right.
    for (auto start = read.begin(); start != read.end();) {
        int bottom = (*start)->geometry().bottom();
        auto end = std::next(start);
        for (; end != read.end() && (*end)->y() <= bottom; ++end) {
            bottom = std::max(bottom, (*end)->geometry().bottom());
        }
        std::stable_sort(start, end, [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        start = end;
    }
    return read;
}

}  // namespace forms

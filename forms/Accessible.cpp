/*
 * Builds what Qt hands to assistive technology for forms, panels, labels, speed buttons and the
 * announcer. Qt calls the installed factory, MakeAccessible, with an object, and the object's type
 * or its parent decides which interface is made. A container takes its children from ReadingOrder,
 * which filters them with Reads and sorts them into rows. The interfaces keep no copies: each
 * query looks at the live object again. Say stores a text before announcing it, so that the
 * notification's name is already the new one.
 */
#include "forms/Accessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QLabel>
#include <algorithm>
#include <iterator>

#include "forms/Form.h"
#include "forms/GroupBox.h"
#include "forms/Label.h"
#include "forms/QtVersion.h"
#include "forms/Shape.h"
#include "forms/SpeedButton.h"

namespace forms {
namespace {

// Only size is tested, not visibility: a hidden control with a size still counts, and Qt's state
// for it says it is invisible. A child that is a window of its own is left out.
bool Reads(const QWidget& control) {
    // A panel collapsed to no width shows nothing, so nothing of it is read either.
    if (control.isWindow() || control.width() <= 0 || control.height() <= 0) return false;
    if (qobject_cast<const TShape*>(&control) != nullptr) return false;
    if (const auto* label = qobject_cast<const TLabel*>(&control)) return label->Reading() != TReading::Skip;
    if (const auto* picture = qobject_cast<const QLabel*>(&control)) return picture->pixmap().isNull();
    return true;
}

// A form or a panel: its children are the controls it reads, in reading order, not every child
// widget in stacking order as Qt's own would have them.
// A form's announcer comes last.
class ContainerAccessible : public QAccessibleWidget {
public:
    ContainerAccessible(QWidget* container, QAccessible::Role role) : QAccessibleWidget(container, role) {}

    int childCount() const override { return int(Children().size()); }
    // The list is built anew on each call, so an index holds only until the controls change; one
    // out of range gives null.
    QAccessibleInterface* child(int index) const override {
        const QList<QObject*> read = Children();
        if (index < 0 || index >= read.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(read[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) return -1;
        return int(Children().indexOf(child->object()));
    }
    QString text(QAccessible::Text t) const override {
        const auto* box = qobject_cast<const TGroupBox*>(widget());
        if (t == QAccessible::Name && box != nullptr && box->accessibleName().isEmpty())
            return box->Caption();
        return QAccessibleWidget::text(t);
    }

private:
    QList<QObject*> Children() const {
        QList<QObject*> read;
        for (QWidget* control : ReadingOrder(*widget())) read << control;
        // The announcer is no widget, so ReadingOrder cannot find it; put at the end, it leaves
        // the controls' indexes alone.
        if (const auto* form = qobject_cast<const TForm*>(widget())) read << form->Announcer;
        return read;
    }
};

// State is worked out each time it is asked for: Qt keeps an object's accessible interface from
// the first time it is needed, which can be before the label is set up.
class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(TLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        return Label().SpokenText().isEmpty() ? Label().text() : Label().SpokenText();
    }
    // Asking for the relations of the form's ReadingFocus label counts as the reader having come
    // to it, so this query has a side effect: the form is told before Qt's answer is given.
    QVector<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        if (auto* form = qobject_cast<TForm*>(widget()->window());
            form != nullptr && form->ReadingFocus == widget())
            form->ReaderCameToReadingFocus();
        return QAccessibleWidget::relations(match);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // A line that announces, while it has no text, is not there to be read.
        if (Label().Reading() == TReading::Announce && Label().text().isEmpty()) state.invisible = true;
        if (Label().Reading() == TReading::Focus) {
            state.focusable = true;
            // Follows the window, not the keyboard focus: the label reports itself focused while
            // its window is active, even when Qt's focus is on another control.
            state.focused = Label().isActiveWindow();
            state.readOnly = true;
        }
        return state;
    }

private:
    // The cast is unchecked: MakeAccessible makes this interface for a TLabel only.
    const TLabel& Label() const { return *static_cast<const TLabel*>(widget()); }
};

// A speed button as Qt's own button reads, but pressed through the button's Press(), which knows a
// press that repeats a pointer click.
class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(TSpeedButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && Button().accessibleName().isEmpty()) return Button().text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = Button().isDown();
        return state;
    }
    QStringList actionNames() const override {
        // The press goes first, ahead of the actions Qt adds, for a client that takes the first
        // one.
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action != pressAction()) return QAccessibleWidget::doAction(action);
        if (Button().isEnabled()) Button().Press();
    }

private:
    TSpeedButton& Button() const { return *static_cast<TSpeedButton*>(widget()); }
};

// The announcer: a status bar of no size, its one child the notification that is shown with each
// text said.
class StatusAccessible : public QAccessibleObject {
public:
    explicit StatusAccessible(TAnnouncer* announcer) : QAccessibleObject(announcer) {}

    // Has to agree with ContainerAccessible, which lists the announcer among the form's children:
    // a client may walk the tree both ways.
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(Announcer().Notification()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == Announcer().Notification() ? 0 : -1;
    }
    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override { return {}; }

private:
    TAnnouncer& Announcer() const { return *static_cast<TAnnouncer*>(object()); }
};

// The notification is a bare QObject without a text; its name comes from the TAnnouncer that is
// its parent, and while that is empty the notification is invisible.
class AnnouncementAccessible : public QAccessibleObject {
public:
    explicit AnnouncementAccessible(QObject* notification) : QAccessibleObject(notification) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? static_cast<const TAnnouncer*>(object()->parent())->Text()
                                      : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = text(QAccessible::Name).isEmpty();
        return state;
    }
};

// Null leaves an object to Qt's own interfaces; a group box whose window is not a TForm ends there
// too.
QAccessibleInterface* MakeAccessible(const QString&, QObject* object) {
    if (auto* form = qobject_cast<TForm*>(object)) return new ContainerAccessible(form, QAccessible::Window);
    if (auto* box = qobject_cast<TGroupBox*>(object); box != nullptr && qobject_cast<TForm*>(box->window())) {
        return new ContainerAccessible(box, QAccessible::Grouping);
    }
    if (auto* label = qobject_cast<TLabel*>(object)) return new LabelAccessible(label);
    if (auto* button = qobject_cast<TSpeedButton*>(object)) return new ButtonAccessible(button);
    if (auto* announcer = qobject_cast<TAnnouncer*>(object)) return new StatusAccessible(announcer);
    // The notification has no class of its own to cast to, so it is known by its parent; for an
    // object without a parent the cast gives null and the test fails.
    if (auto* announcer = qobject_cast<TAnnouncer*>(object->parent());
        announcer != nullptr && object == announcer->Notification()) {
        return new AnnouncementAccessible(object);
    }
    return nullptr;
}

}  // namespace

void InstallAccessibility() { QAccessible::installFactory(MakeAccessible); }

TAnnouncer::TAnnouncer(QWidget* form) : QObject(form) {}

void TAnnouncer::Say(const QString& text) {
    // Stored even when nothing is said, so an empty text clears the notification's name and makes
    // it invisible.
    text_ = text;
    if (text_.isEmpty() || !QAccessible::isActive()) return;
    qt::Announce(*this);
}

QList<QWidget*> ReadingOrder(const QWidget& container) {
    QList<QWidget*> read;
    for (QObject* child : container.children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control != nullptr && Reads(*control)) read << control;
    }
    // The row scan below needs the controls by their top edge; the sort is stable, so equal tops
    // keep the order of children().
    std::stable_sort(read.begin(), read.end(),
                     [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    // A row is what overlaps vertically; each row reads from left to right.
    for (auto start = read.begin(); start != read.end();) {
        // bottom() is the last pixel row inside the control, hence <= below. The row grows with
        // each control it takes in: tops 10, 25 and 40, each 20 high, make one row, since the
        // bottom moves from 29 to 44 and then 59, though the first and third do not overlap. A
        // control at 60 starts the next.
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

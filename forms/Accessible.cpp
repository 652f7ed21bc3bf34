#include "forms/Accessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>

#include "forms/Announcer.h"
#include "forms/Form.h"
#include "forms/GroupBox.h"
#include "forms/Label.h"
#include "forms/ReadingOrder.h"
#include "forms/Shape.h"
#include "forms/SpeedButton.h"

namespace forms {
namespace {

// A form or a panel: its children are the controls it reads, in reading order, not every child
// widget in stacking order as Qt's own would have them.
// A form's announcer comes last.
class ContainerAccessible : public QAccessibleWidget {
public:
    ContainerAccessible(QWidget* container, QAccessible::Role role) : QAccessibleWidget(container, role) {}

    int childCount() const override { return int(Children().size()); }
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
    // The one sign that a screen reader has come to a control: Orca asks how it relates to others
    // each time it presents one (see TReaderGuide::ReaderCame).
    QVector<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        if (IsReadingFocus()) static_cast<TForm*>(widget()->window())->ReaderCameToReadingFocus();
        return QAccessibleWidget::relations(match);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (Label().Reading() == TReading::IfShown && Label().text().isEmpty()) state.invisible = true;
        if (IsReadingFocus()) {
            state.focusable = true;
            state.focused = Label().isActiveWindow();
            state.readOnly = true;
        }
        return state;
    }

private:
    const TLabel& Label() const { return *static_cast<const TLabel*>(widget()); }
    bool IsReadingFocus() const {
        const auto* form = qobject_cast<const TForm*>(widget()->window());
        return form != nullptr && form->ReadingFocus == widget();
    }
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

QAccessibleInterface* MakeAccessible(const QString&, QObject* object) {
    if (auto* form = qobject_cast<TForm*>(object)) return new ContainerAccessible(form, QAccessible::Window);
    if (auto* box = qobject_cast<TGroupBox*>(object); box != nullptr && qobject_cast<TForm*>(box->window())) {
        return new ContainerAccessible(box, QAccessible::Grouping);
    }
    if (auto* label = qobject_cast<TLabel*>(object)) return new LabelAccessible(label);
    if (auto* button = qobject_cast<TSpeedButton*>(object)) return new ButtonAccessible(button);
    if (auto* announcer = qobject_cast<TAnnouncer*>(object)) return new StatusAccessible(announcer);
    if (auto* announcer = qobject_cast<TAnnouncer*>(object->parent());
        announcer != nullptr && object == announcer->Notification()) {
        return new AnnouncementAccessible(object);
    }
    return nullptr;
}

}  // namespace

void InstallAccessibility() { QAccessible::installFactory(MakeAccessible); }

}  // namespace forms

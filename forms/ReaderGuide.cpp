#include "forms/ReaderGuide.h"

#include <QAccessible>
#include <QApplication>
#include <QLoggingCategory>
#include <QWidget>

#include "forms/Announcer.h"
#include "forms/SpeedButton.h"

namespace forms {
namespace {

// What moved the keyboard focus to a button: the reader's arrival, the patience, or anything else.
Q_LOGGING_CATEGORY(lcReader, "umnozhenie.reader", QtWarningMsg)

// How long the keyboard focus waits for a screen reader to come to the reading focus: only a
// desktop whose accessibility is on with no reader running waits it out, and a reader on a busy
// machine takes seconds.
constexpr int kPatience = 5000;  // ms

}  // namespace

TReaderGuide::TReaderGuide(QWidget& form, QWidget* const& readingFocus, TSpeedButton* const& activeControl,
                           TAnnouncer& announcer, const bool& accessible)
    : form_(form),
      readingFocus_(readingFocus),
      activeControl_(activeControl),
      announcer_(announcer),
      accessible_(accessible) {
    patience_.setSingleShot(true);
    patience_.setInterval(kPatience);
    connect(&patience_, &QTimer::timeout, this, [this] {
        qCDebug(lcReader, "no reader came to the reading focus within the patience");
        FocusButton();
        SayReadingFocus();
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

void TReaderGuide::Guide() {
    if (!accessible_) return;
    // Without Qt's own bridge (on the offscreen platform) no event reaches anyone to wait for.
    if (readingFocus_ == nullptr || !QAccessible::isActive()) return FocusButton();
    QAccessibleEvent focus(readingFocus_, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    patience_.start();
}

void TReaderGuide::ReaderCame() {
    if (!patience_.isActive()) return;
    patience_.stop();
    qCDebug(lcReader, "the reader came to the reading focus");
    // Not while the reader's question is being answered.
    QMetaObject::invokeMethod(this, &TReaderGuide::FocusButton, Qt::QueuedConnection);
}

void TReaderGuide::FocusChanged(QWidget* now) {
    if (!patience_.isActive() || qobject_cast<TSpeedButton*>(now) == nullptr || now->window() != &form_)
        return;
    patience_.stop();
    qCDebug(lcReader, "the keyboard focus came to a button before a reader came to the reading focus");
    // After the focus event, which Qt sends once the focus has changed.
    QMetaObject::invokeMethod(this, &TReaderGuide::SayReadingFocus, Qt::QueuedConnection);
}

void TReaderGuide::SayReadingFocus() {
    if (!accessible_ || readingFocus_ == nullptr || !form_.isActiveWindow()) return;
    if (QAccessibleInterface* line = QAccessible::queryAccessibleInterface(readingFocus_)) {
        announcer_.Say(line->text(QAccessible::Name));
    }
}

void TReaderGuide::FocusButton() {
    if (!accessible_ || !form_.isActiveWindow()) return;
    QWidget* focused = form_.focusWidget();
    if (qobject_cast<TSpeedButton*>(focused) != nullptr) {
        QAccessibleEvent focus(focused, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    } else if (activeControl_ != nullptr) {
        activeControl_->setFocus(Qt::ActiveWindowFocusReason);
    }
}

}  // namespace forms

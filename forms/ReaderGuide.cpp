#include "forms/ReaderGuide.h"

#include <QAccessible>
#include <QLoggingCategory>
#include <QWidget>

#include "forms/SpeedButton.h"

namespace forms {
namespace {

// Which of the two moved the keyboard focus: the reader's arrival or the patience.
Q_LOGGING_CATEGORY(lcReader, "umnozhenie.reader", QtWarningMsg)

// How long the keyboard focus waits for a screen reader to come to the reading focus: only a
// desktop whose accessibility is on with no reader running waits it out, and a reader on a busy
// machine takes seconds.
constexpr int kPatience = 5000;  // ms

}  // namespace

TReaderGuide::TReaderGuide(QWidget& form, QWidget* const& readingFocus, TSpeedButton* const& activeControl,
                           const bool& accessible)
    : form_(form), readingFocus_(readingFocus), activeControl_(activeControl), accessible_(accessible) {
    patience_.setSingleShot(true);
    patience_.setInterval(kPatience);
    connect(&patience_, &QTimer::timeout, this, [this] {
        qCDebug(lcReader, "no reader came to the reading focus within the patience");
        FocusButton();
    });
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

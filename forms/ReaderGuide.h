#pragma once

#include <QObject>
#include <QTimer>

class QWidget;

namespace forms {

class TAnnouncer;
class TSpeedButton;

// When a screen reader is told what, as a form becomes active: first its main line (the reading
// focus), then, once the reader has come to that line, the keyboard focus on a button. Orca passes
// over a focus event that a newer one overtakes before it gets to it, which a loaded machine makes
// likely at once after an activation; so the button's waits for the reader, or for the patience.
// Where the keyboard focus comes to a button before the reader came to the line (the patience ran
// out, or a key moved the focus), the line is said after that first focus, so it is never missed.
class TReaderGuide : public QObject {
public:
    // The form's reading focus and first button, as its layout sets them; `accessible`: whether
    // the form takes assistive technology to be active.
    TReaderGuide(QWidget& form, QWidget* const& readingFocus, TSpeedButton* const& activeControl,
                 TAnnouncer& announcer, const bool& accessible);

    void Guide();
    // The reader came to the reading focus. Told by the reading focus's accessible object when the
    // reader asks how it relates to other controls, as Orca does each time it presents one: the
    // one place that relies on a habit of the reader's.
    void ReaderCame();

private:
    void FocusButton();
    void FocusChanged(QWidget* now);
    void SayReadingFocus();

    QWidget& form_;
    QWidget* const& readingFocus_;
    TSpeedButton* const& activeControl_;
    TAnnouncer& announcer_;
    const bool& accessible_;
    QTimer patience_;
};

}  // namespace forms

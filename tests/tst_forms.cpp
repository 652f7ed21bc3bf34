/*
 * Runs the forms library's controls, region and placement helpers, layout loader and fault
 * handling under Qt Test, judging them by geometry, pixels and events. Small fixtures build a
 * label, a button on a form, a painted parent or a form loaded from a table of rows, and the tests
 * act on a fresh one and compare the outcome. Data-driven tests come in pairs: the slot ending in
 * _data fills a table and its partner runs once per row. The global exception handler and the
 * application palette outlive a single test, so cleanup() resets the first and local guards
 * restore the second. A modal error box would block its test, so a polling timer closes it from
 * inside the box's own event loop.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/Application.h"
#include "forms/Color.h"
#include "forms/Font.h"
#include "forms/Form.h"
#include "forms/Geometry.h"
#include "forms/GroupBox.h"
#include "forms/Label.h"
#include "forms/Layout.h"
#include "forms/Shape.h"
#include "forms/SpeedButton.h"

using forms::Application;
using forms::LayoutError;
using forms::TForm;
using forms::TLabel;
using forms::TSpeedButton;

namespace {

// Shared by the fixtures and by the expected values, so that both sides of a comparison measure
// with the same font.
QFont LabelFont() { return forms::PixelFont("Arial", 16, false); }

// An auto-size label at a known place, already given its font.
struct LabelFixture {
    // Declared before the label because members are initialised in this order and the label needs
    // its parent's address. The parent owns the label and deletes it, hence the raw pointer.
    QWidget parent;
    TLabel* label = new TLabel(&parent);

    LabelFixture() {
        // The 50x20 size is a mere start that an auto-size label replaces once it has a caption;
        // the corner 7,9 must survive, and the tests compare it along with the size.
        label->setGeometry(7, 9, 50, 20);
        label->setFont(LabelFont());
    }
};

// A speed button on a shown, active form; mouse input goes through the form's window, the way the
// platform delivers it, so Qt's own grab, focus and double-click handling take part.
struct ButtonFixture {
    // Stands before the button, which is constructed with it as parent and is deleted by it.
    TForm form;
    TSpeedButton* button = new TSpeedButton(&form);
    int clicks = 0;
    QPoint cursor;

    // The click handler captures this, so a fixture has to stay where it was built and must not be
    // copied or moved. The cursor is set last, since Centre() reads the geometry given above:
    // 20,30 with 80x40 makes 59,49.
    ButtonFixture() {
        form.setFixedSize(200, 120);
        button->setGeometry(20, 30, 80, 40);
        button->setText(QStringLiteral("Далее"));
        button->OnClick = [this] { ++clicks; };
        cursor = Centre();
    }
    // Has to succeed before Press, Release, MoveTo or Click is used, because the native window
    // they send events to exists only once the form has been shown. Returns false if the form does
    // not become active within Qt's waiting time.
    bool Show() {
        form.show();
        form.activateWindow();
        return QTest::qWaitForWindowActive(&form);
    }
    // Null until the form has a native window, so the mouse helpers depend on Show().
    QWindow* Window() const { return form.windowHandle(); }
    QPoint Centre() const { return button->geometry().center(); }
    // Right of and below the button, which ends at 99,69, yet still inside the 200x120 form, so a
    // move there leaves the button without leaving the window.
    static QPoint Outside() { return {170, 100}; }

    // Acts wherever the cursor was last put, not on the button as such; a MoveTo() beforehand
    // decides what lies under the press.
    void Press(Qt::MouseButton b = Qt::LeftButton) { QTest::mousePress(Window(), b, {}, cursor); }
    void Release(Qt::MouseButton b = Qt::LeftButton) { QTest::mouseRelease(Window(), b, {}, cursor); }
    // Remembers the place before sending the move, so that the next Press() or Release() happens
    // there too.
    void MoveTo(QPoint to) {
        cursor = to;
        QTest::mouseMove(Window(), cursor);
    }
    // Goes back to the centre first, so it hits the button whatever moves came before.
    void Click() {
        cursor = Centre();
        QTest::mouseClick(Window(), Qt::LeftButton, {}, cursor);
    }
};

// What the error box showed, filled in by the timer that closes it.
struct SeenBox {
    // Set by the watcher's destructor and read by the timer, which then ends its chain.
    bool stop = false;
    // Counts each modal window met by the polling, while the fields below describe the first one,
    // and that only if it was a message box.
    int boxes = 0;
    bool messageBox = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons standardButtons;
    qsizetype buttonCount = 0;
    QString text;
    QString title;
};

// Polls for modal boxes, records the first and closes each, so that their exec() returns and a box
// that should not be there fails the test instead of hanging it.
void CloseModalBoxes(const std::shared_ptr<SeenBox>& seen) {
    // The callback runs even while a box blocks in exec(), since that call spins its own event
    // loop. The shared pointer is captured by value, so the record stays valid for a timer that
    // fires after the watcher is gone.
    QTimer::singleShot(10, [seen] {
        // Returning before the next timer is set ends the polling and drops this callback's hold
        // on the record.
        if (seen->stop) return;
        // Re-armed before looking, so that polling goes on through the early return below and also
        // while closing this box brings up another.
        CloseModalBoxes(seen);
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) return;
        auto* box = qobject_cast<QMessageBox*>(modal);
        // The count goes up for whatever modal widget is found. With a plain dialog first and a
        // message box second, boxes ends at 2 and messageBox stays false.
        if (seen->boxes++ == 0 && box != nullptr) {
            seen->messageBox = true;
            seen->icon = box->icon();
            seen->standardButtons = box->standardButtons();
            seen->buttonCount = box->buttons().size();
            seen->text = box->text();
            seen->title = box->windowTitle();
        }
        // A message box is left through its Ok button, as a user would do it; a modal widget
        // without one is closed directly, so that it cannot keep the test waiting.
        QAbstractButton* ok = box != nullptr ? box->button(QMessageBox::Ok) : nullptr;
        if (ok != nullptr) {
            ok->click();
        } else {
            modal->close();
        }
    });
}

// Watches for as long as it lives; a later test's boxes are not its business.
class BoxWatcher {
public:
    // Must be built before the action that may open a box, because that action does not return
    // until the box is closed. The member initialiser below has already created the record when
    // this body runs.
    BoxWatcher() { CloseModalBoxes(seen_); }
    // Raises the flag rather than cancelling the timer: the pending callback sees it on its next
    // run and stops.
    ~BoxWatcher() { seen_->stop = true; }
    // A copy would share the record, and the first of the two to die would stop the polling for
    // both.
    BoxWatcher(const BoxWatcher&) = delete;
    BoxWatcher& operator=(const BoxWatcher&) = delete;
    const SeenBox* operator->() const { return seen_.get(); }

private:
    // Shared with the pending timer callback, which may outlive this object by one interval.
    std::shared_ptr<SeenBox> seen_ = std::make_shared<SeenBox>();
};

// A form of the layout tests' own, with the kinds of member a layout can fill.
class TestForm : public TForm {
public:
    // These pointers start null and are filled by forms::Load through the pointers to members in
    // the layout rows. The widgets belong to their Qt parents, so nothing is deleted here.
    QLabel* Picture = nullptr;
    forms::TShape* Frame = nullptr;
    TLabel* Heading = nullptr;
    forms::TGroupBox* Box = nullptr;
    TLabel* Note = nullptr;
    TLabel* Verdict = nullptr;
    TSpeedButton* Next = nullptr;

    void NextClick() { ++nextClicks; }
    // Appends, so the string shows how many key presses arrived and in what order, not just the
    // last.
    void FormKeyPress(char16_t key) { keys += QChar(key); }

    int nextClicks = 0;
    QString keys;
};

using Row = forms::ControlSpec<TestForm>;

// Bold and olive on purpose: both differ from the form's own font, so the note inside the box can
// be seen to take them from its parent.
constexpr forms::FontSpec kBoxFont{"Arial", 13, forms::clOlive, true};

// A picture painted here: a resource of the program would tie these tests to its assets.
QString TwoColourPicture() {
    // The static initialiser runs on the first call; later calls return the same path without
    // painting again.
    static const QString path = [] {
        // Static as well, because the directory is removed together with this object and the file
        // must stay readable as long as tests load it.
        static QTemporaryDir dir;
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(qRgb(0, 0, 255));
        // A yellow block 16 wide and 10 high in the top-left corner of a blue 30x20 picture. Its
        // last yellow pixel is 15,9, so a shift or a scaling by a single pixel shows up at that
        // corner.
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 16; ++x) image.setPixel(x, y, qRgb(255, 255, 0));
        }
        const QString file = dir.filePath(QStringLiteral("picture.png"));
        image.save(file);
        return file;
    }();
    return path;
}

// Bottom first: the heading overlaps the frame, the note sits inside the box.
std::vector<Row> Controls(const std::string& picture) {
    // Box has to precede Note, which names it as parent; the other order is refused with a
    // LayoutError. Fonts are left out where inheritance is tested: Note takes the box's bold olive
    // 13 and Next the form's 11. Heading stays auto-sized, so its 90x42 gives way to the size of
    // its text, while Verdict turns that off and keeps 137x36. Other tests look rows up by name
    // and alter single fields, so the names matter to them.
    return {
        Row{.Name = "Picture", .Control = &TestForm::Picture, .Left = 1, .Top = 2, .Picture = picture},
        Row{.Name = "Frame", .Control = &TestForm::Frame, .Left = 8, .Top = 8, .Width = 361, .Height = 55},
        Row{.Name = "Heading",
            .Control = &TestForm::Heading,
            .Left = 20,
            .Top = 14,
            .Width = 90,
            .Height = 42,
            .Caption = "Умножение",
            .Font = {"Times New Roman", 24}},
        Row{.Name = "Box",
            .Control = &TestForm::Box,
            .Left = 8,
            .Top = 70,
            .Width = 200,
            .Height = 150,
            .Caption = "справка",
            .Font = kBoxFont},
        Row{.Name = "Note",
            .Control = &TestForm::Note,
            .Parent = &TestForm::Box,
            .Left = 6,
            .Top = 22,
            .Width = 150,
            .Height = 60,
            .Caption = "Ввод ответа производится\r\nс помощью цифровых кнопок.",
            .WordWrap = true},
        Row{.Name = "Verdict",
            .Control = &TestForm::Verdict,
            .Left = 220,
            .Top = 130,
            .Width = 137,
            .Height = 36,
            .Caption = "Верно",
            .Font = {"Arial Unicode MS", 27, forms::clRed},
            .AutoSize = false,
            .Alignment = forms::TAlignment::Center},
        Row{.Name = "Next",
            .Control = &TestForm::Next,
            .Left = 220,
            .Top = 80,
            .Width = 113,
            .Height = 33,
            .Caption = "Далее",
            .OnClick = &TestForm::NextClick},
    };
}

// The span does not own the rows, so the caller keeps its vector alive for as long as the result
// is in use. Callers that want a faulty or recoloured layout change the rows before calling this.
forms::FormSpec<TestForm> FormLayout(std::span<const Row> controls) {
    return {.Name = "Form1",
            .ClientWidth = 393,
            .ClientHeight = 612,
            .Font = {"MS Sans Serif", 11},
            .Borderless = true,
            .OnKeyPress = &TestForm::FormKeyPress,
            .Controls = controls};
}

// A form filled from the standard rows. The members are initialised in the order written, which
// the rows rely on: they are made from the picture's path, so it has to exist by then. Loading
// waits for the constructor's body, when all three are ready.
struct LoadedForm {
    TestForm form;
    std::string picture = TwoColourPicture().toStdString();
    std::vector<Row> controls = Controls(picture);

    LoadedForm() { forms::Load(form, FormLayout(controls)); }
};

// A parent of a known colour with one label on it, for looking at the pixels.
struct PaintedLabel {
    // Comes first so that the label can be given it as parent.
    QWidget parent;
    TLabel* label = new TLabel(&parent);

    PaintedLabel() {
        // Pure blue has no red or green in it, so white text, grey fill and bare background can be
        // told apart by single pixel values. Without the auto-fill flag below, the palette's
        // colour would not be painted at all.
        QPalette colours = parent.palette();
        colours.setColor(QPalette::Window, QColor(0, 0, 255));
        parent.setPalette(colours);
        parent.setAutoFillBackground(true);
        parent.resize(300, 60);
        label->setFont(forms::PixelFont("Arial", 27, false));
        // Covers columns 20 to 156 and rows 10 to 45. An auto-size label shrinks or grows from
        // this once it gets a caption; the cut-off test turns that off to keep the box.
        label->setGeometry(20, 10, 137, 36);
    }
    // Renders the widget without showing it. RGB32 pixels read back with full alpha, as qRgb()
    // makes them, so the two can be compared for plain equality.
    QImage Grab() { return parent.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};
}  // namespace

// Qt Test finds the private slots by name and runs them in the order declared. A test with a
// partner ending in _data gets that partner's table; cleanup() is called by the framework and is
// not a test itself.
class TestForms : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void labelFitsEachNewText_data();
    void labelFitsEachNewText();
    void labelRefitsToANewFont();
    void labelSameTextChangesNothing();
    void fixedSizeLabelKeepsItsSize();
    void wrappedLabelKeepsWidthTakesWrappedHeight_data();
    void wrappedLabelKeepsWidthTakesWrappedHeight();
    void crLfIsALineBreakNotAGlyph();

    void speedButtonGestures_data();
    void speedButtonGestures();
    void speedButtonDrawnDownOnlyWhileHeldOver();
    void speedButtonDoubleClickIsTwoClicks_data();
    void speedButtonDoubleClickIsTwoClicks();
    void speedButtonNeverTakesFocus();
    void speedButtonClickFromCode();

    void shapeCornerDiameter_data();
    void shapeCornerDiameter();

    void roundRectRegion_data();
    void roundRectRegion();
    void roundRectRegionBoundsAndSymmetry();
    void roundRectRegionFollowsTheEllipse_data();
    void roundRectRegionFollowsTheEllipse();
    void cutOut_data();
    void cutOut();

    void fitInto_data();
    void fitInto();

    void titleFromExecutable_data();
    void titleFromExecutable();

    void freeFonts_data();
    void freeFonts();

    void faultGoesToOnException_data();
    void faultGoesToOnException();
    void faultWithoutHandlerShowsErrorBox_data();
    void faultWithoutHandlerShowsErrorBox();

    void labelsDrawnOverWhatIsBeneath();
    void centredTextWiderThanItsBoxIsCutAtBothEnds();

    void formControlsInStackingOrder();
    void formControlsPlacesAndFonts();
    void fixedLabelFromLayoutKeepsStoredSize();
    void pictureShownAtItsPixelSize();
    void formHandlersFromLayout();
    void layoutErrors_data();
    void layoutErrors();
    void textColourOnAFixedBackground_data();
    void textColourOnAFixedBackground();
    void textColourReadsOnItsBackground_data();
    void textColourReadsOnItsBackground();
    void keyPresses_data();
    void keyPresses();
};

// Runs after each test function and each data row, including those that ended early on a failed
// check. A handler set by a test captures that test's locals by reference, so it must not stay
// installed; the error-box test also relies on finding none.
void TestForms::cleanup() { Application->OnException = nullptr; }

// The caption in the first column is set before the one under test, so the rows cover growing,
// shrinking and emptying as well as a first text. A label that merely grew would pass most of them
// and fail at "shrinks".
void TestForms::labelFitsEachNewText_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("text");
    QTest::newRow("first text") << QString() << QStringLiteral("12,5");
    QTest::newRow("Cyrillic word") << QStringLiteral("x") << QStringLiteral("Умножение");
    QTest::newRow("grows") << QStringLiteral("7") << QStringLiteral("на натуральное число");
    QTest::newRow("shrinks") << QStringLiteral("на натуральное число") << QStringLiteral("7");
    QTest::newRow("spaces around") << QStringLiteral("7") << QStringLiteral("  7  ");
    QTest::newRow("emptied: one space") << QStringLiteral("Умножение") << QString();
}

void TestForms::labelFitsEachNewText() {
    QFETCH(QString, before);
    QFETCH(QString, text);
    LabelFixture f;
    // The first caption brings the label to some other size, so that the second has a change to
    // make.
    f.label->SetCaption(before);
    f.label->SetCaption(text);

    const QFontMetrics metrics = QFontMetrics(LabelFont());
    // An emptied label measures as one space, which keeps its width above nothing, while its
    // caption still reads back as empty.
    const QString measured = text.isEmpty() ? QStringLiteral(" ") : text;
    QCOMPARE(f.label->geometry(), QRect(7, 9, metrics.horizontalAdvance(measured), metrics.height()));
    QCOMPARE(f.label->Caption(), text);
}

void TestForms::labelRefitsToANewFont() {
    LabelFixture f;
    f.label->SetCaption(QStringLiteral("Умножение"));
    const QFont bigger = forms::PixelFont("Times New Roman", 37, false);
    // No caption is set after this, so the new size can come from the font change alone.
    f.label->setFont(bigger);
    const QFontMetrics metrics(bigger);
    QCOMPARE(f.label->geometry(),
             QRect(7, 9, metrics.horizontalAdvance(QStringLiteral("Умножение")), metrics.height()));
}

void TestForms::labelSameTextChangesNothing() {
    LabelFixture f;
    f.label->SetCaption(QStringLiteral("Верно"));
    // Resized by hand to a size the text would not give. If setting the equal caption measured
    // again, the label would snap back from 200x60 to the size of its text, so this shows that the
    // call changes nothing.
    f.label->resize(200, 60);
    f.label->SetCaption(QStringLiteral("Верно"));
    QCOMPARE(f.label->geometry(), QRect(7, 9, 200, 60));
}

// Goes through the three things that refit an auto-size label, a long text, a larger font and an
// empty text, and checks after each that the fixed size holds.
void TestForms::fixedSizeLabelKeepsItsSize() {
    LabelFixture f;
    f.label->SetAutoSize(false);
    f.label->setGeometry(7, 9, 137, 36);
    f.label->SetCaption(QStringLiteral("Неверно, попробуй ещё раз, а потом ещё"));
    QCOMPARE(f.label->geometry(), QRect(7, 9, 137, 36));
    f.label->setFont(forms::PixelFont("Arial", 40, false));
    QCOMPARE(f.label->geometry(), QRect(7, 9, 137, 36));
    f.label->SetCaption(QString());
    QCOMPARE(f.label->geometry(), QRect(7, 9, 137, 36));
}

void TestForms::wrappedLabelKeepsWidthTakesWrappedHeight_data() {
    QTest::addColumn<QString>("text");
    // The expected height is measured on this column, while the label itself is given the other
    // one. For the CR LF row the two must come to the same height.
    QTest::addColumn<QString>("asLaidOut");  // the same text with LF line breaks
    const QString words = QStringLiteral("Выбор заданий производится с помощью кнопки");
    QTest::newRow("words wrap") << words << words;
    QTest::newRow("CR LF breaks the line")
        << QStringLiteral("Ввод ответа\r\nпроверка") << QStringLiteral("Ввод ответа\nпроверка");
}

void TestForms::wrappedLabelKeepsWidthTakesWrappedHeight() {
    QFETCH(QString, text);
    QFETCH(QString, asLaidOut);
    LabelFixture f;
    // The width is set before the wrapped caption because wrapping keeps it and derives the height
    // from it: 150 stays, and the 20 is replaced.
    f.label->setGeometry(7, 9, 150, 20);
    f.label->setWordWrap(true);
    f.label->SetCaption(text);

    const QFontMetrics metrics = QFontMetrics(LabelFont());
    // The 10000 is room to spare, so that the text's height is bounded by its lines and not by the
    // rectangle.
    const int wrapped = metrics.boundingRect(QRect(0, 0, 150, 10000), Qt::TextWordWrap, asLaidOut).height();
    // Guards the test itself: with a font so narrow that the text took one line, a label that does
    // not wrap would pass too.
    QVERIFY2(wrapped > metrics.height(), "the text should take more than one line at this width");
    QCOMPARE(f.label->geometry(), QRect(7, 9, 150, wrapped));
}

void TestForms::crLfIsALineBreakNotAGlyph() {
    // Centred, a CR drawn as anything at all would shift its line sideways.
    QWidget parent;
    // Builds labels alike in everything but the caption; the shared parent deletes them.
    const auto make = [&](const QString& caption) {
        auto* label = new TLabel(&parent);
        label->setGeometry(0, 0, 200, 20);
        label->setFont(LabelFont());
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        label->SetCaption(caption);
        return label;
    };
    TLabel* crLf = make(QStringLiteral("первая\r\nвторая"));
    TLabel* lf = make(QStringLiteral("первая\nвторая"));
    QCOMPARE(crLf->size(), lf->size());
    // Equal sizes alone would not reveal a stray glyph, since it could fit within the same width.
    // Comparing the rendered pixels does.
    QCOMPARE(crLf->grab().toImage(), lf->grab().toImage());
}

// Each row is a script of steps and the number of clicks it must yield. Together they fix the rule
// that a click needs a left press on the button and a left release over it; what the pointer does
// in between does not matter.
void TestForms::speedButtonGestures_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("clicks");
    QTest::newRow("left click") << QStringList{"press", "release"} << 1;
    QTest::newRow("press, off, back on, release") << QStringList{"press", "off", "on", "release"} << 1;
    QTest::newRow("press, off, release elsewhere") << QStringList{"press", "off", "release"} << 0;
    QTest::newRow("right-button click") << QStringList{"rpress", "rrelease"} << 0;
    // The right button's release happens over the button while the left is held. It must not be
    // taken for the release that completes the click, and the later left release elsewhere yields
    // none either.
    QTest::newRow("right click while held, left released off it")
        << QStringList{"press", "rpress", "rrelease", "off", "release"} << 0;
    QTest::newRow("press elsewhere, release over it") << QStringList{"off", "press", "on", "release"} << 0;
    QTest::newRow("two clicks") << QStringList{"press", "release", "off", "on", "press", "release"} << 2;
}

void TestForms::speedButtonGestures() {
    QFETCH(QStringList, steps);
    QFETCH(int, clicks);
    ButtonFixture f;
    QVERIFY(f.Show());
    // Steps are matched by their text, and one that matches no line does nothing, so a new kind of
    // step needs its own line here.
    for (const QString& step : steps) {
        if (step == "press") f.Press();
        if (step == "release") f.Release();
        if (step == "rpress") f.Press(Qt::RightButton);
        if (step == "rrelease") f.Release(Qt::RightButton);
        // Moving also changes where the following press or release takes place, which is how
        // "release elsewhere" comes about.
        if (step == "off") f.MoveTo(ButtonFixture::Outside());
        if (step == "on") f.MoveTo(f.Centre());
    }
    QCOMPARE(f.clicks, clicks);
    // Checked for every script, so that a gesture abandoned outside cannot leave the button
    // looking pressed.
    QVERIFY(!f.button->isDown());
}

// Follows the pressed look step by step through one gesture. It needs the left button held and the
// pointer over the button, and it comes back when the pointer does.
void TestForms::speedButtonDrawnDownOnlyWhileHeldOver() {
    ButtonFixture f;
    QVERIFY(f.Show());
    QVERIFY(!f.button->isDown());
    f.Press(Qt::RightButton);
    QVERIFY(!f.button->isDown());
    f.Release(Qt::RightButton);
    f.Press();
    QVERIFY(f.button->isDown());
    // A small move within the button, from 59,49 to 62,51, must not be mistaken for leaving it.
    f.MoveTo(f.Centre() + QPoint(3, 2));
    QVERIFY(f.button->isDown());
    f.MoveTo(ButtonFixture::Outside());
    QVERIFY(!f.button->isDown());
    f.MoveTo(f.Centre());
    QVERIFY(f.button->isDown());
    // Leaving and coming back has not clicked; the click is due at the release below.
    QCOMPARE(f.clicks, 0);
    f.Release();
    QVERIFY(!f.button->isDown());
    QCOMPARE(f.clicks, 1);
}

void TestForms::speedButtonDoubleClickIsTwoClicks_data() {
    QTest::addColumn<bool>("throughWindow");
    // Through the window QTest sends press, release, press, release at one timestamp and Qt itself turns
    // the second press into press + double-click. Sent to the widget, QTest's mouseDClick is a lone
    // double-click event, so the surrounding events Qt would deliver are sent around it by hand.
    QTest::newRow("Qt-made double-click") << true;
    QTest::newRow("widget events as Qt delivers them") << false;
}

void TestForms::speedButtonDoubleClickIsTwoClicks() {
    QFETCH(bool, throughWindow);
    ButtonFixture f;
    QVERIFY(f.Show());
    QList<QEvent::Type> seen;
    // Notes the mouse events that reach the button, to prove that a double-click event really took
    // part in both variants. Two ordinary clicks would otherwise give the same count.
    struct Recorder : QObject {
        QList<QEvent::Type>* seen;
        explicit Recorder(QList<QEvent::Type>* s) : seen(s) {}
        bool eventFilter(QObject*, QEvent* event) override {
            const QEvent::Type t = event->type();
            if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
                t == QEvent::MouseButtonDblClick) {
                seen->append(t);
            }
            // False lets the event go on to the button, so recording does not alter what is
            // tested.
            return false;
        }
    } recorder(&seen);
    f.button->installEventFilter(&recorder);

    if (throughWindow) {
        QTest::mouseDClick(f.Window(), Qt::LeftButton, {}, f.Centre());
    } else {
        // The click gives the first press and release; the three calls after it give the second
        // press, the double-click event and the last release. That makes two releases, hence two
        // clicks.
        QTest::mouseClick(f.button, Qt::LeftButton);
        QTest::mousePress(f.button, Qt::LeftButton);
        QTest::mouseDClick(f.button, Qt::LeftButton);
        QTest::mouseRelease(f.button, Qt::LeftButton);
    }
    // Recording ends here, before the lists are examined.
    f.button->removeEventFilter(&recorder);

    QVERIFY2(seen.contains(QEvent::MouseButtonDblClick), "no double-click event reached the button");
    // One click is due per release, so exactly two must have been seen for the click count below
    // to mean anything.
    QCOMPARE(seen.count(QEvent::MouseButtonRelease), 2);
    QCOMPARE(f.clicks, 2);
    QVERIFY(!f.button->isDown());
}

void TestForms::speedButtonNeverTakesFocus() {
    ButtonFixture f;
    QVERIFY(f.Show());
    // The policy is checked first, then the effect of real clicks: a control could still ask for
    // focus in code whatever its policy says.
    QCOMPARE(f.button->focusPolicy(), Qt::NoFocus);
    f.Click();
    QTest::mouseDClick(f.Window(), Qt::LeftButton, {}, f.Centre());
    // One from Click() and two from the double-click.
    QCOMPARE(f.clicks, 3);
    QVERIFY(QApplication::focusWidget() != f.button);
    // Focus stays with the form, which is what receives the key presses.
    QCOMPARE(QApplication::focusWidget(), &f.form);
}

void TestForms::speedButtonClickFromCode() {
    ButtonFixture f;
    // The form is not shown here: a click from code goes to the button directly and needs no
    // window. It must also leave the button up.
    f.button->click();
    QCOMPARE(f.clicks, 1);
    QVERIFY(!f.button->isDown());
}

// A given value of 0 stands for "not given", in which case the diameter is a quarter of the
// shorter side, rounded down: 55 / 4 = 13 and 40 / 4 = 10. Swapping width and height makes no
// difference. A value above 0 is taken as it is.
void TestForms::shapeCornerDiameter_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("given");
    QTest::addColumn<int>("diameter");
    QTest::newRow("361x55, not given: a quarter of 55") << QSize(361, 55) << 0 << 13;
    QTest::newRow("55x361, not given: a quarter of 55") << QSize(55, 361) << 0 << 13;
    QTest::newRow("83x40, not given") << QSize(83, 40) << 0 << 10;
    QTest::newRow("83x40, given 30") << QSize(83, 40) << 30 << 30;
    QTest::newRow("361x55, given 10") << QSize(361, 55) << 10 << 10;
}

void TestForms::shapeCornerDiameter() {
    QFETCH(QSize, size);
    QFETCH(int, given);
    QFETCH(int, diameter);
    QWidget parent;
    forms::TShape shape(&parent);
    shape.setGeometry(16, 120, size.width(), size.height());
    // Set after the geometry, and read back through the getter that resolves a 0 from the shape's
    // size.
    shape.SetCornerDiameter(given);
    QCOMPARE(shape.CornerDiameter(), diameter);
}

void TestForms::roundRectRegion_data() {
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("inside");
    // The top-left corner's points, each also tried in the other three corners.
    const struct {
        const char* name;
        QPoint point;
        bool inside;
    } kCorner[] = {
        {"extreme pixel", {0, 0}, false}, {"(2,2)", {2, 2}, false}, {"(6,6)", {6, 6}, true},
        {"(1,0)", {1, 0}, false},         {"(0,1)", {0, 1}, false},
    };
    const struct {
        const char* name;
        bool mirrorX, mirrorY;
    } kCorners[] = {{"top left", false, false},
                    {"top right", true, false},
                    {"bottom left", false, true},
                    {"bottom right", true, true}};
    for (const auto& corner : kCorners) {
        for (const auto& p : kCorner) {
            // The last column is 392 and the last row 611, so subtracting from these mirrors a
            // pixel: 6,6 becomes 386,6 at the top right and 386,605 at the bottom right.
            const QPoint at(corner.mirrorX ? 392 - p.point.x() : p.point.x(),
                            corner.mirrorY ? 611 - p.point.y() : p.point.y());
            QTest::addRow("%s: %s", corner.name, p.name) << at << p.inside;
        }
    }
    QTest::newRow("centre") << QPoint(196, 306) << true;
    QTest::newRow("left edge middle") << QPoint(0, 306) << true;
    QTest::newRow("top edge middle") << QPoint(196, 0) << true;
    QTest::newRow("right edge middle") << QPoint(392, 306) << true;
    QTest::newRow("bottom edge middle") << QPoint(196, 611) << true;
    // Width and height are exclusive: column 392 still belongs to the region and 393 does not.
    QTest::newRow("just right of the right edge") << QPoint(393, 306) << false;
    QTest::newRow("just below the bottom edge") << QPoint(196, 612) << false;
    QTest::newRow("left of the left edge") << QPoint(-1, 306) << false;
}

void TestForms::roundRectRegion() {
    QFETCH(QPoint, point);
    QFETCH(bool, inside);
    QCOMPARE(forms::RoundRectRegion(0, 0, 393, 612, 25, 25).contains(point), inside);
}

void TestForms::roundRectRegionBoundsAndSymmetry() {
    const QRegion region = forms::RoundRectRegion(0, 0, 393, 612, 25, 25);
    QCOMPARE(region.boundingRect(), QRect(0, 0, 393, 612));
    // The corners are cut alike: the region equals its own mirror images.
    QRegion mirroredX, mirroredY;
    // A region is a set of rectangles, so mirroring them one by one mirrors the whole. QRect's
    // right() is the last column inside it, so 392 - right() is the mirrored left edge; a full row
    // from 0 to 392 maps onto itself.
    for (const QRect& r : region) {
        mirroredX += QRect(392 - r.right(), r.top(), r.width(), r.height());
        mirroredY += QRect(r.left(), 611 - r.bottom(), r.width(), r.height());
    }
    QCOMPARE(mirroredX, region);
    QCOMPARE(mirroredY, region);
}

// The outline cut in device pixels: the 25-pixel ellipse at 1, scaled with the window's size at the
// ratios of high-resolution screens, fractions included.
void TestForms::roundRectRegionFollowsTheEllipse_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("ellipse");
    QTest::newRow("1x: 393x612, ellipse 25") << QSize(393, 612) << 25.0;
    // Window sizes are rounded to whole pixels, 393 x 1.25 = 491.25 giving 491, while the ellipse
    // keeps its fraction.
    QTest::newRow("1.25x: 491x765, ellipse 31.25") << QSize(491, 765) << 31.25;
    QTest::newRow("1.5x: 590x918, ellipse 37.5") << QSize(590, 918) << 37.5;
    QTest::newRow("2x: 786x1224, ellipse 50") << QSize(786, 1224) << 50.0;
    QTest::newRow("3x: 1179x1836, ellipse 75") << QSize(1179, 1836) << 75.0;
}

void TestForms::roundRectRegionFollowsTheEllipse() {
    QFETCH(QSize, size);
    QFETCH(double, ellipse);
    const QRegion region = forms::RoundRectRegion(0, 0, size.width(), size.height(), ellipse, ellipse);
    QCOMPARE(region.boundingRect(), QRect(QPoint(0, 0), size));
    // Pixels cut off at one end of a row, from the left or from the right.
    const auto cut = [&](int y, bool fromRight) {
        int n = 0;
        while (n < size.width() && !region.contains(QPoint(fromRight ? size.width() - 1 - n : n, y))) ++n;
        return n;
    };
    const double r = ellipse / 2;
    // Each row of a corner starts where the circle crosses the row's middle, to the nearest pixel,
    // in steps of one device pixel, not of a scale: the four corners alike.
    for (int row = 0; row < int(std::ceil(r)); ++row) {
        // Distance from the row's middle up or down to the circle's centre. In row 0 at radius
        // 12.5 it is 12, the half-chord is the root of 156.25 - 144, which is 3.5, and the exact
        // start is 12.5 - 3.5 = 9.
        const double dy = r - (row + 0.5);
        const double exact = r - std::sqrt(r * r - dy * dy);
        const int bottom = size.height() - 1 - row;
        // The same row counted from the top and from the bottom, at both ends. The first is held
        // against the circle, the other three against the first.
        const QVector<int> insets{cut(row, false), cut(row, true), cut(bottom, false), cut(bottom, true)};
        QVERIFY2(
            std::abs(insets[0] - exact) <= 0.5,
            qPrintable(
                QStringLiteral("row %1 starts at %2, the circle at %3").arg(row).arg(insets[0]).arg(exact)));
        QCOMPARE(insets, QVector<int>(4, insets[0]));
    }
}

// The card with its corners transparent, for a compositor that draws the window in full: the cut
// lies on the outline's device pixels whatever the picture's ratio, and inside it nothing changes.
void TestForms::cutOut_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1x") << 1.0;
    QTest::newRow("1.5x") << 1.5;
    QTest::newRow("2x") << 2.0;
}

void TestForms::cutOut() {
    QFETCH(qreal, ratio);
    // QSize rounds when multiplied by a fraction, so 393x612 at 1.5 becomes 590x918.
    const QSize device = QSize(393, 612) * ratio;
    QImage picture(device, QImage::Format_RGB32);
    // Neighbouring pixels differ in colour, so a picture shifted or rescaled by the cut would not
    // compare equal.
    for (int y = 0; y < device.height(); ++y) {
        for (int x = 0; x < device.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    }
    picture.setDevicePixelRatio(ratio);
    // Built from the device size, with the ellipse scaled by the same ratio: 37.5 at 1.5. The
    // picture's logical size plays no part in it.
    const QRegion outline =
        forms::RoundRectRegion(0, 0, device.width(), device.height(), 25 * ratio, 25 * ratio);

    const QImage cut = forms::CutOut(picture, outline);
    // An image's size() is in device pixels whatever its ratio, so both size and ratio must come
    // through unchanged.
    QCOMPARE(cut.size(), device);
    QCOMPARE(cut.devicePixelRatio(), ratio);
    QVERIFY(cut.hasAlphaChannel());
    for (int y = 0; y < device.height(); ++y) {
        for (int x = 0; x < device.width(); ++x) {
            const QRgb pixel = cut.pixel(x, y);
            // Inside the outline the whole value must match, alpha included, and an RGB32 source
            // reads as fully opaque. Outside, just the alpha has to be zero; the colour there is
            // not looked at.
            if (outline.contains(QPoint(x, y)) ? pixel != picture.pixel(x, y) : qAlpha(pixel) != 0) {
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(pixel, 8, 16)));
            }
        }
    }
}

// Where the window goes on screens of every size: 120,40 unless that reaches past the available
// area's right or bottom edge, then left and up just enough, but never past its left or top edge.
void TestForms::fitInto_data() {
    // The window is 393x612 and wants to be at 120,40, so it reaches to 513 across and 652 down.
    // Areas ending at or beyond these leave it in place.
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("place");
    QTest::newRow("1366x768: room to spare") << QRect(0, 0, 1366, 768) << QPoint(120, 40);
    QTest::newRow("1024x652: exactly fits") << QRect(0, 0, 1024, 652) << QPoint(120, 40);
    QTest::newRow("1024x651: one pixel short, up by one") << QRect(0, 0, 1024, 651) << QPoint(120, 39);
    QTest::newRow("1024x600 netbook: up to the top") << QRect(0, 0, 1024, 600) << QPoint(120, 0);
    // The bottom edge allows 614 - 612 = 2, so the window moves up from 40 to 2.
    QTest::newRow("1366x768 at 125%: 1093x614 logical") << QRect(0, 0, 1093, 614) << QPoint(120, 2);
    // Across there is room up to 480 - 393 = 87; downwards 652 fits into 800, so the top stays at
    // 40. The two directions are decided separately.
    QTest::newRow("480x800 portrait: left just enough") << QRect(0, 0, 480, 800) << QPoint(87, 40);
    QTest::newRow("640x480: shorter than the window, at the top") << QRect(0, 0, 640, 480) << QPoint(120, 0);
    QTest::newRow("320x240: smaller both ways, at the top left") << QRect(0, 0, 320, 240) << QPoint(0, 0);
    // Only reaching past the right or bottom edge moves the window; when it does, it stops at the
    // left and top edges.
    QTest::newRow("panel of 32 at the top, tall screen: stays") << QRect(0, 32, 1366, 736) << QPoint(120, 40);
    QTest::newRow("panel of 48 at the top, short screen: below it")
        << QRect(0, 48, 1024, 552) << QPoint(120, 48);
    // At 120 the window begins left of the area, which starts at 200, but it does not reach past
    // the right edge at 1024 and so is not moved.
    QTest::newRow("panel of 200 at the left, the window fits: stays")
        << QRect(200, 0, 824, 768) << QPoint(120, 40);
    // The area ends at 500, which 513 passes. Moving left would give 500 - 393 = 107, but that
    // lies beyond the area's left edge, so 200 wins.
    QTest::newRow("panel of 200 at the left, 300 wide: at the panel's edge")
        << QRect(200, 0, 300, 768) << QPoint(200, 40);
    // What Qt reports for a screen at a scale near zero: edges at the ends of int's range.
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    // Such an area's width does not fit into an int, and neither does its right edge plus one, so
    // the arithmetic has to be done in a wider type.
    QTest::newRow("the whole of int's range: stays")
        << QRect(QPoint(kMin, kMin), QPoint(kMax, kMax)) << QPoint(120, 40);
    QTest::newRow("right and bottom edges at int's end: stays")
        << QRect(QPoint(0, 0), QPoint(kMax, kMax)) << QPoint(120, 40);
    // The last pixel is 99, so the area ends at 100 and the window is pushed to negative places,
    // -293,-512. The left and top edges are too far away to stop it.
    QTest::newRow("left and top edges at int's start, a small screen's end")
        << QRect(QPoint(kMin, kMin), QPoint(99, 99)) << QPoint(100 - 393, 100 - 612);
    // Here moving left and up would go below the smallest int, so the area's own edge has to take
    // over before the result is narrowed back.
    QTest::newRow("a pixel at int's start: at its edge") << QRect(kMin, kMin, 1, 1) << QPoint(kMin, kMin);
}

void TestForms::fitInto() {
    QFETCH(QRect, available);
    QFETCH(QPoint, place);
    QCOMPARE(forms::FitInto(available, QPoint(120, 40), QSize(393, 612)), place);
}

// The rows together give the rule: take the file name without its folder, cut it at the first full
// stop, keep the first character as it is and lower the rest. So UMNOZHENIE.EXE gives Umnozhenie,
// while uMnOzHeNiE gives umnozhenie without a capital.
void TestForms::titleFromExecutable_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain name") << QStringLiteral("/usr/bin/umnozhenie") << QStringLiteral("umnozhenie");
    QTest::newRow("capitals and extension")
        << QStringLiteral("/opt/x/UMNOZHENIE.EXE") << QStringLiteral("Umnozhenie");
    QTest::newRow("no folder") << QStringLiteral("Project1.exe") << QStringLiteral("Project1");
    QTest::newRow("several full stops") << QStringLiteral("My.App.bin") << QStringLiteral("My");
    QTest::newRow("full stop in the folder") << QStringLiteral("/a.b/trainer") << QStringLiteral("trainer");
    QTest::newRow("mixed case") << QStringLiteral("/usr/bin/uMnOzHeNiE") << QStringLiteral("umnozhenie");
    QTest::newRow("Cyrillic capitals") << QStringLiteral("/opt/УМНОЖЕНИЕ.bin") << QStringLiteral("Умножение");
}

void TestForms::titleFromExecutable() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(forms::TitleFromExecutable(path), title);
}

// Pairs a name used in layouts with the family that must really be drawn. The test therefore
// depends on these families being installed where it runs.
void TestForms::freeFonts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::newRow("Times New Roman") << QStringLiteral("Times New Roman")
                                     << QStringLiteral("Liberation Serif");
    QTest::newRow("Arial") << QStringLiteral("Arial") << QStringLiteral("Liberation Sans");
    QTest::newRow("Calibri") << QStringLiteral("Calibri") << QStringLiteral("Carlito");
    QTest::newRow("Arial Unicode MS")
        << QStringLiteral("Arial Unicode MS") << QStringLiteral("Liberation Sans");
    QTest::newRow("MS Sans Serif") << QStringLiteral("MS Sans Serif") << QStringLiteral("Liberation Sans");
}

// The layout's names are asked for as they stand; a missing font package would make fontconfig
// quietly give another family, of other widths.
void TestForms::freeFonts() {
    QFETCH(QString, name);
    QFETCH(QString, family);
    const QFont font = forms::PixelFont(name.toStdString(), 19, false);
    // QFontInfo describes the font Qt found, whereas the QFont itself would merely repeat the name
    // that was asked for.
    QCOMPARE(QFontInfo(font).family(), family);
    QCOMPARE(QFontInfo(font).pixelSize(), 19);
}

void TestForms::faultGoesToOnException_data() {
    // Names where the exception starts. The paths differ: a mouse event, a direct call to click(),
    // a key event, and a thrown value that carries no message.
    QTest::addColumn<QString>("source");
    QTest::newRow("speed button click") << QStringLiteral("click");
    QTest::newRow("Click() from code") << QStringLiteral("code");
    QTest::newRow("key press") << QStringLiteral("key");
    QTest::newRow("non-std exception") << QStringLiteral("non-std");
}

void TestForms::faultGoesToOnException() {
    QFETCH(QString, source);
    QStringList messages;
    // Captures a local by reference; cleanup() removes the handler before another test can raise a
    // fault.
    Application->OnException = [&](const QString& message) { messages << message; };
    ButtonFixture f;
    QVERIFY(f.Show());
    int calls = 0;
    // Counts before throwing, so that a handler that did not run can be told from a fault that was
    // not reported. The copies stored in the two handlers below share this one counter.
    const auto fail = [&] {
        ++calls;
        if (source == "non-std") throw 42;
        throw std::runtime_error("сбой");
    };
    f.button->OnClick = fail;
    f.form.OnKeyPress = [&](char16_t) { fail(); };
    // Must be there before the first act(): should the default box appear after all, it gets
    // closed and counted, and the check at the end fails instead of the test hanging.
    const BoxWatcher box;

    const auto act = [&] {
        if (source == "code") {
            f.button->click();
        } else if (source == "key") {
            QTest::keyClick(&f.form, Qt::Key_5);
        } else {
            f.Click();
        }
    };
    act();
    QCOMPARE(calls, 1);
    QCOMPARE(messages.size(), 1);
    if (source == "non-std") {
        // A thrown int has no text of its own, so it is enough that the handler gets a message
        // that is not blank.
        QVERIFY(!messages.front().trimmed().isEmpty());
    } else {
        QCOMPARE(messages.front(), QStringLiteral("сбой"));
    }
    // The exception must not skip the step that lets the button up again.
    QVERIFY(!f.button->isDown());
    // A second fault has to be reported like the first, which shows that events are still handled
    // after one.
    act();
    QCOMPARE(calls, 2);
    QCOMPARE(messages.size(), 2);
    QVERIFY2(box->boxes == 0, "the default error box appeared although OnException is set");
}

void TestForms::faultWithoutHandlerShowsErrorBox_data() {
    QTest::addColumn<bool>("stdFault");
    QTest::newRow("std::runtime_error") << true;
    QTest::newRow("non-std exception") << false;
}

void TestForms::faultWithoutHandlerShowsErrorBox() {
    QFETCH(bool, stdFault);
    // Relies on cleanup() having reset the handler after the previous test; with one installed no
    // box would be due.
    QVERIFY(!Application->OnException);
    ButtonFixture f;
    QVERIFY(f.Show());
    f.button->OnClick = [stdFault] {
        if (!stdFault) throw 42;
        throw std::runtime_error("сбой");
    };
    const BoxWatcher seen;
    // Comes back after the box has been closed by the watcher, so what it showed can be read right
    // away.
    f.Click();

    QCOMPARE(seen->boxes, 1);
    QVERIFY2(seen->messageBox, "the modal window is not a message box");
    QCOMPARE(seen->icon, QMessageBox::Critical);
    QCOMPARE(seen->standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen->buttonCount, 1);
    QCOMPARE(seen->title, Application->Title());
    if (stdFault) {
        QCOMPARE(seen->text, QStringLiteral("сбой"));
    } else {
        QVERIFY(!seen->text.trimmed().isEmpty());
    }

    // The program carries on.
    int clicks = 0;
    // Replaces the throwing handler; the click counts in the local variable, not in the fixture's.
    // The box count must stay at 1 below.
    f.button->OnClick = [&] { ++clicks; };
    f.Click();
    QCOMPARE(clicks, 1);
    QCOMPARE(seen->boxes, 1);
}

void TestForms::labelsDrawnOverWhatIsBeneath() {
    PaintedLabel transparent;
    transparent.label->SetCaption(QStringLiteral("верно"));
    QImage image = transparent.Grab();
    // One pixel in from the label's top-left corner at 20,10, where the word has no ink, so the
    // parent's blue has to show through.
    QCOMPARE(image.pixel(21, 11), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(155, 44), qRgb(0, 0, 255));

    PaintedLabel opaque;
    QPalette colours = opaque.label->palette();
    colours.setColor(QPalette::Window, QColor(109, 109, 109));
    opaque.label->setPalette(colours);
    opaque.label->setAutoFillBackground(true);
    opaque.label->SetFontColor(Qt::white);
    opaque.label->SetCaption(QStringLiteral("верно"));
    image = opaque.Grab();
    // The same spot now shows the label's own fill, while column 19, just left of the label, stays
    // blue.
    QCOMPARE(image.pixel(21, 11), qRgb(109, 109, 109));
    QCOMPARE(image.pixel(19, 11), qRgb(0, 0, 255));
    // The geometry is read after the caption has fitted the label, so the copy holds the label's
    // area and nothing around it.
    const QImage text = image.copy(opaque.label->geometry());
    int white = 0;
    for (int y = 0; y < text.height(); ++y) {
        // Only pure white counts; the smoothed edges of the letters are mixed with the grey and
        // left out. The threshold asks for a fair amount of such pixels, not for an exact shape.
        for (int x = 0; x < text.width(); ++x) white += text.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
    }
    QVERIFY2(white > 20, "no text in the label's font colour");
}

// The prompt "Откройте пример!" does not fit the verdict box: centred, it overflows on both sides
// and the box cuts it there, showing its middle.
void TestForms::centredTextWiderThanItsBoxIsCutAtBothEnds() {
    PaintedLabel painted;
    // Has to come before the caption, which would otherwise widen the label to fit and leave
    // nothing to cut.
    painted.label->SetAutoSize(false);
    painted.label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    painted.label->SetFontColor(Qt::white);
    painted.label->SetCaption(QStringLiteral("Откройте пример!"));
    // Makes sure that the font in use really is too wide for the 137-pixel box; else the edge
    // checks would say nothing.
    QVERIFY(QFontMetrics(painted.label->font()).horizontalAdvance(painted.label->Caption()) > 137);
    QCOMPARE(painted.label->size(), QSize(137, 36));
    const QImage image = painted.Grab();
    // The background has no red and the text has full red, so half of it marks a pixel as ink. The
    // rows searched are the label's own, 10 to 45.
    const auto inkInColumn = [&](int x) {
        for (int y = 10; y < 46; ++y) {
            if (qRed(image.pixel(x, y)) > 128) return true;
        }
        return false;
    };
    // Within the gap between two letters of the edge: where the cut falls depends on the renderer.
    QVERIFY2(inkInColumn(20) || inkInColumn(21) || inkInColumn(22),
             "the text does not reach the box's left edge");
    QVERIFY2(inkInColumn(156) || inkInColumn(155) || inkInColumn(154),
             "the text does not reach the box's right edge");
    // Columns 19 and 157 are the first ones outside the box, which covers 20 to 156.
    QVERIFY2(!inkInColumn(19) && !inkInColumn(157), "the text is drawn outside its box");
}

void TestForms::formControlsInStackingOrder() {
    LoadedForm l;
    QStringList names;
    // Qt keeps children in the order they were added, which is also their stacking order from the
    // bottom up. Note is absent from the expected list because its parent is the box.
    for (QObject* child : l.form.children()) {
        if (child->isWidgetType()) names << child->objectName();
    }
    QCOMPARE(names, (QStringList{"Picture", "Frame", "Heading", "Box", "Verdict", "Next"}));
    QCOMPARE(l.form.findChild<TLabel*>(QStringLiteral("Heading")), l.form.Heading);

    // Later entries lie on top of earlier ones.
    QCOMPARE(l.form.childAt(l.form.Heading->pos() + QPoint(2, 2)), l.form.Heading);
    QCOMPARE(l.form.Note->parentWidget(), l.form.Box);
    // childAt() takes places in the form's coordinates, so the box's and the note's positions add
    // up: 8 + 6 + 2 across and 70 + 22 + 2 down, that is 16,94.
    QCOMPARE(l.form.childAt(l.form.Box->pos() + l.form.Note->pos() + QPoint(2, 2)), l.form.Note);
}

void TestForms::formControlsPlacesAndFonts() {
    LoadedForm l;
    const TestForm& form = l.form;
    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    QCOMPARE(form.size(), QSize(393, 612));
    QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);

    QCOMPARE(form.Frame->geometry(), QRect(8, 8, 361, 55));
    // The row gives no diameter, so it is a quarter of the shorter side: 55 / 4 = 13.
    QCOMPARE(form.Frame->CornerDiameter(), 13);
    QCOMPARE(form.Box->geometry(), QRect(8, 70, 200, 150));
    QCOMPARE(form.Box->Caption(), QStringLiteral("справка"));
    QCOMPARE(form.Next->geometry(), QRect(220, 80, 113, 33));
    QCOMPARE(form.Next->text(), QStringLiteral("Далее"));
    QCOMPARE(form.Next->focusPolicy(), Qt::NoFocus);

    // An auto-size label keeps its stored place and fits its text in its own font.
    QCOMPARE(QFontInfo(form.Heading->font()).family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(form.Heading->font().pixelSize(), 24);
    const QFontMetrics headingMetrics(form.Heading->font());
    // The row's stored 90x42 does not count for an auto-size label; just its corner at 20,14 does.
    QCOMPARE(form.Heading->geometry(),
             QRect(20, 14, headingMetrics.horizontalAdvance(QStringLiteral("Умножение")),
                   headingMetrics.height()));

    // Without a font of its own a control takes its parent's, colour included: the box's for the
    // note, the form's for the button.
    QCOMPARE(QFontInfo(form.Note->font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(form.Note->font().pixelSize(), 13);
    QVERIFY(form.Note->font().bold());
    QCOMPARE(form.Note->FontColor(), QColor(128, 128, 0));
    QCOMPARE(QFontInfo(form.Next->font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(form.Next->font().pixelSize(), 11);
    // The box's bold must not spread to a control that stands on the form.
    QVERIFY(!form.Next->font().bold());

    // The wrapped note keeps its stored width and takes the height of its two-plus lines.
    QCOMPARE(form.Note->pos(), QPoint(6, 22));
    QCOMPARE(form.Note->width(), 150);
    QVERIFY(form.Note->height() >= 2 * QFontMetrics(form.Note->font()).height());
}

void TestForms::fixedLabelFromLayoutKeepsStoredSize() {
    LoadedForm l;
    // Unlike the heading, this row turns auto-size off, so the stored 137x36 holds although the
    // caption needs a different size.
    QCOMPARE(l.form.Verdict->geometry(), QRect(220, 130, 137, 36));
    QCOMPARE(l.form.Verdict->Caption(), QStringLiteral("Верно"));
    QCOMPARE(l.form.Verdict->font().pixelSize(), 27);
    QCOMPARE(l.form.Verdict->FontColor(), QColor(255, 0, 0));
}

// Drawn 1:1 from its top-left corner and sized to it; a picture of device pixel ratio 2 takes half
// its pixel size and stays sharp.
void TestForms::pictureShownAtItsPixelSize() {
    LoadedForm l;
    // The row stores no size; 30x20 comes from the picture itself.
    QCOMPARE(l.form.Picture->geometry(), QRect(1, 2, 30, 20));
    const QImage shown = l.form.Picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), QSize(30, 20));
    // The yellow block's last pixel and its neighbours to the right and below, which pins both the
    // place and the scale.
    QCOMPARE(shown.pixel(15, 9), qRgb(255, 255, 0));
    QCOMPARE(shown.pixel(16, 9), qRgb(0, 0, 255));
    QCOMPARE(shown.pixel(15, 10), qRgb(0, 0, 255));

    QPixmap sharp(TwoColourPicture());
    sharp.setDevicePixelRatio(2);
    l.form.Picture->setPixmap(sharp);
    // A pixmap's size() is in device pixels, so it is divided by the ratio: 30x20 becomes 15x10.
    l.form.Picture->resize(sharp.size() / sharp.devicePixelRatio());
    const QPixmap drawn = l.form.Picture->grab();
    QCOMPARE(l.form.Picture->size(), QSize(15, 10));
    // The grab is at ratio 1, so the picture is drawn at half its pixels here, which the two
    // checks below count on.
    QCOMPARE(drawn.devicePixelRatio(), 1.0);
    const QImage half = drawn.toImage().convertToFormat(QImage::Format_RGB32);
    // The 16x10 block is drawn as 8x5, so its last yellow pixel is 7,4 and blue starts at column
    // 8.
    QCOMPARE(half.pixel(7, 4), qRgb(255, 255, 0));
    QCOMPARE(half.pixel(8, 4), qRgb(0, 0, 255));
}

void TestForms::formHandlersFromLayout() {
    LoadedForm l;
    // Both handlers are named in the layout as pointers to members; a click and a key reaching the
    // form object show that loading has bound them.
    l.form.Next->click();
    QCOMPARE(l.form.nextClicks, 1);
    QTest::keyClick(&l.form, Qt::Key_7);
    QCOMPARE(l.form.keys, QStringLiteral("7"));
}

void TestForms::layoutErrors_data() {
    QTest::addColumn<QString>("fault");
    // The unchanged rows must load. Without this row, a loader that refused everything would pass
    // the other five.
    QTest::newRow("none: the same layout loads") << QString();
    QTest::newRow("parent given after its child") << QStringLiteral("parentLater");
    QTest::newRow("row that fills no member") << QStringLiteral("noMember");
    QTest::newRow("member filled twice") << QStringLiteral("twice");
    QTest::newRow("click handler on a label") << QStringLiteral("labelClick");
    QTest::newRow("keys bound to a label") << QStringLiteral("labelKeys");
}

void TestForms::layoutErrors() {
    QFETCH(QString, fault);
    const std::string picture = TwoColourPicture().toStdString();
    std::vector<Row> controls = Controls(picture);
    // Returns a reference into the vector, so that a fault can be written straight into the row.
    // The name has to exist, since the result of the search is dereferenced unchecked.
    const auto row = [&](const char* name) -> Row& {
        return *std::find_if(controls.begin(), controls.end(), [&](const Row& r) { return r.Name == name; });
    };
    // Puts Note where Box was and Box after it, so the note's parent is not there yet when the
    // note's turn comes.
    if (fault == "parentLater") std::swap(row("Box"), row("Note"));
    // The cast gives the null its type, a pointer to a TShape member, so that the row still says
    // which kind of control it wants.
    if (fault == "noMember") row("Frame").Control = static_cast<forms::TShape * TestForm::*>(nullptr);
    // Heading's own row has filled that member by the time Verdict's row comes to it.
    if (fault == "twice") row("Verdict").Control = &TestForm::Heading;
    if (fault == "labelClick") row("Verdict").OnClick = &TestForm::NextClick;
    if (fault == "labelKeys") row("Verdict").Keys = u"7";
    TestForm form;
    if (fault.isEmpty()) {
        forms::Load(form, FormLayout(controls));
        QCOMPARE(form.Next->parentWidget(), &form);
    } else {
        bool refused = false;
        try {
            forms::Load(form, FormLayout(controls));
        } catch (const LayoutError&) {
            refused = true;
        }
        QVERIFY(refused);
    }
}

// On a dark desktop: white text on dark buttons. A label given the desktop's text colour takes it
// only where it reads on what the label stands on.
void TestForms::textColourOnAFixedBackground_data() {
    QTest::addColumn<QColor>("desktopText");
    QTest::addColumn<bool>("systemColour");  // the layout's colour is the desktop's text colour
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("shown");
    const QColor white(Qt::white), black(Qt::black);
    QTest::newRow("desktop's black on white") << black << true << white << black;
    QTest::newRow("desktop's white on white: black") << white << true << white << black;
    // On white this grey has a contrast of about 4.54:1 and the next lighter one about 4.48:1, so
    // the two rows stand on either side of the 4.5:1 limit.
    QTest::newRow("desktop's dark grey that reads: kept")
        << QColor(0x76, 0x76, 0x76) << true << white << QColor(0x76, 0x76, 0x76);
    QTest::newRow("desktop's grey just short of 4.5:1: black")
        << QColor(0x77, 0x77, 0x77) << true << white << black;
    QTest::newRow("desktop's black on a dark grey: white")
        << black << true << QColor(0x30, 0x30, 0x30) << white;
    // White on this grey comes to about 5.2:1, above the limit, so the desktop's colour is left
    // alone.
    QTest::newRow("desktop's white on the heading's grey: kept")
        << white << true << QColor(109, 109, 109) << white;
    // Olive on white is about 4.2:1 and thus below the limit, yet it stays: the switch to black or
    // white concerns the desktop's text colour, not one stored in the layout.
    QTest::newRow("the layout's olive stays, whatever the desktop")
        << white << false << white << QColor(128, 128, 0);
}

void TestForms::textColourOnAFixedBackground() {
    QFETCH(QColor, desktopText);
    QFETCH(bool, systemColour);
    QFETCH(QColor, background);
    QFETCH(QColor, shown);
    // Takes the palette on construction and puts it back on destruction, which also happens when a
    // failed check returns early. Later tests would otherwise run on the altered palette.
    struct Restore {
        QPalette light = QApplication::palette();
        ~Restore() { QApplication::setPalette(light); }
    } restore;
    QPalette desktop = restore.light;
    desktop.setColor(QPalette::WindowText, desktopText);
    QApplication::setPalette(desktop);
    const forms::TColor color = systemColour ? forms::clWindowText : forms::clOlive;
    QCOMPARE(color.ToTextColorOn(background), shown);
}

void TestForms::textColourReadsOnItsBackground_data() {
    QTest::addColumn<QColor>("formColour");  // the form's stored background
    QTest::addColumn<QColor>("boxColour");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QColor>("text");
    const QColor white(Qt::white), black(Qt::black), dark(48, 48, 48);
    // Which background counts depends on the control: a transparent label is judged by what lies
    // beneath it, an opaque one by its own colour, and the note by the box it sits in.
    QTest::newRow("transparent on a white form: black") << white << white << "Heading" << black;
    QTest::newRow("transparent on a dark form: the desktop's white") << dark << white << "Heading" << white;
    QTest::newRow("opaque on its own white, on a dark form: black") << dark << dark << "Verdict" << black;
    QTest::newRow("in a white box on a dark form: black") << dark << white << "Note" << black;
    QTest::newRow("in a dark box on a white form: the desktop's white") << white << dark << "Note" << white;
    // The button paints the desktop's dark button face, so the white form behind it has no say.
    QTest::newRow("button on a white form: the desktop's white") << white << white << "Next" << white;
}

void TestForms::textColourReadsOnItsBackground() {
    QFETCH(QColor, formColour);
    QFETCH(QColor, boxColour);
    QFETCH(QString, control);
    QFETCH(QColor, text);
    // Declared ahead of the form, so it is destroyed after it and the palette changes back when
    // the form is gone.
    struct Restore {
        QPalette light = QApplication::palette();
        ~Restore() { QApplication::setPalette(light); }
    } restore;
    QPalette dark = restore.light;
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    // Set before the form is made and loaded, so that the desktop's colours are in force when the
    // layout's colours are worked out.
    QApplication::setPalette(dark);
    const auto rgb = [](const QColor& c) { return forms::TColor::Rgb(c.red(), c.green(), c.blue()); };
    const std::string picture = TwoColourPicture().toStdString();
    std::vector<Row> controls = Controls(picture);
    const auto row = [&](const char* name) -> Row& {
        return *std::find_if(controls.begin(), controls.end(), [&](const Row& r) { return r.Name == name; });
    };
    row("Box").Color = rgb(boxColour);
    // These fonts repeat family and size without a colour, which leaves the text at its default.
    // The note's also keeps it from taking the box's olive.
    row("Note").Font = {"Arial", 13};
    row("Verdict").Font = {"Arial Unicode MS", 27};
    row("Verdict").Transparent = false;
    row("Verdict").Color = forms::clWhite;
    row("Next").Font = {"Arial", 11};
    forms::FormSpec<TestForm> stored = FormLayout(controls);
    // The background is a field of the form's spec and not of a row, so it is changed after the
    // spec has been made.
    stored.Color = rgb(formColour);
    TestForm form;
    forms::Load(form, stored);
    // The search goes through the whole tree, so the note is found inside the box as well.
    const auto* shown = form.findChild<QWidget*>(control);
    // Labels and buttons draw their text with different palette roles, so the widget is asked
    // which one it uses.
    QCOMPARE(shown->palette().color(shown->foregroundRole()), text);
}

void TestForms::keyPresses_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    // The character code the handler should get. Control keys that have one arrive as such: Esc
    // 27, Backspace 8, Enter 13 from both Enter keys.
    QTest::addColumn<int>("arrives");  // -1: nothing arrives
    QTest::newRow("Esc") << int(Qt::Key_Escape) << QStringLiteral("\x1b") << 0 << 27;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << QStringLiteral("\b") << 0 << 8;
    QTest::newRow("Enter") << int(Qt::Key_Return) << QStringLiteral("\r") << 0 << 13;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << QStringLiteral("\r") << int(Qt::KeypadModifier)
                                  << 13;
    QTest::newRow("digit") << int(Qt::Key_7) << QStringLiteral("7") << 0 << int('7');
    QTest::newRow("keypad digit") << int(Qt::Key_3) << QStringLiteral("3") << int(Qt::KeypadModifier)
                                  << int('3');
    QTest::newRow("comma") << int(Qt::Key_Comma) << QStringLiteral(",") << 0 << int(',');
    QTest::newRow("letter") << int(Qt::Key_Z) << QStringLiteral("z") << 0 << int('z');
    QTest::newRow("capital letter") << int(Qt::Key_Z) << QStringLiteral("Z") << int(Qt::ShiftModifier)
                                    << int('Z');
    // The key code is that of the capital letter, while the text is the small one, and the small
    // one must arrive: the character comes from the event's text, not from its key.
    QTest::newRow("Cyrillic letter") << 0x416 << QStringLiteral("ж") << 0 << int(u'ж');
    // The Tab rows carry a tab character as text, so nothing arriving means that it was held back
    // and not that there was nothing to send.
    QTest::newRow("Tab") << int(Qt::Key_Tab) << QStringLiteral("\t") << 0 << -1;
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << QStringLiteral("\t") << int(Qt::ShiftModifier)
                               << -1;
    QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << QStringLiteral("\t") << int(Qt::ControlModifier) << -1;
    QTest::newRow("Shift alone") << int(Qt::Key_Shift) << QString() << int(Qt::ShiftModifier) << -1;
}

void TestForms::keyPresses() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(int, arrives);
    LoadedForm l;
    l.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&l.form));
    // Key and text are passed separately, so a row can pair them the way a keyboard would. A click
    // is a press and a release, and the handler must get the character once for the two.
    QTest::sendKeyEvent(QTest::Click, &l.form, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
    if (arrives < 0) {
        // Nothing at all may have been appended, not even a null character.
        QCOMPARE(l.form.keys, QString());
    } else {
        QCOMPARE(l.form.keys, QString(QChar(char16_t(arrives))));
    }
}

int main(int argc, char** argv) {
    // Widgets need the application object to exist, so it is built before the tests and destroyed
    // after them.
    forms::TApplication app(argc, argv);
    TestForms test;
    // The result is the number of failed tests, so the exit code is zero when everything passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_forms.moc"

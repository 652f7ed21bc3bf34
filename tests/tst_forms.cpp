#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <array>
#include <memory>
#include <stdexcept>

#include "forms/Application.h"
#include "forms/Font.h"
#include "forms/Form.h"
#include "forms/GroupBox.h"
#include "forms/Label.h"
#include "forms/Shape.h"
#include "forms/SpeedButton.h"

using forms::Application;
using forms::ControlKind;
using forms::ControlSpec;
using forms::FormSpec;
using forms::LayoutError;
using forms::TFont;
using forms::TForm;
using forms::TLabel;
using forms::Transparency;
using forms::TSpeedButton;

Q_DECLARE_METATYPE(forms::Transparency)

namespace {

const TFont kLabelFont{QStringLiteral("Arial"), 16};

QFontMetrics Metrics(const TFont& font) { return QFontMetrics(font.ToQFont()); }

// An auto-size label at a known place, already given its font.
struct LabelFixture {
    QWidget parent;
    TLabel* label = new TLabel(&parent);

    LabelFixture() {
        label->SetBounds(7, 9, 50, 20);
        label->SetFont(kLabelFont);
    }
};

// A speed button on a shown, active form; mouse input goes through the form's window, the way the
// platform delivers it, so Qt's own grab, focus and double-click handling take part.
struct ButtonFixture {
    TForm form;
    TSpeedButton* button = new TSpeedButton(&form);
    int clicks = 0;
    QPoint cursor;

    ButtonFixture() {
        form.setFixedSize(200, 120);
        button->SetBounds(20, 30, 80, 40);
        button->SetCaption(QStringLiteral("Далее"));
        button->OnClick = [this] { ++clicks; };
        cursor = Centre();
    }
    bool Show() {
        form.show();
        form.activateWindow();
        return QTest::qWaitForWindowActive(&form);
    }
    QWindow* Window() const { return form.windowHandle(); }
    QPoint Centre() const { return button->geometry().center(); }
    static QPoint Outside() { return {170, 100}; }

    void Press(Qt::MouseButton b = Qt::LeftButton) { QTest::mousePress(Window(), b, {}, cursor); }
    void Release(Qt::MouseButton b = Qt::LeftButton) { QTest::mouseRelease(Window(), b, {}, cursor); }
    void MoveTo(QPoint to) {
        cursor = to;
        QTest::mouseMove(Window(), cursor);
    }
    void Click() {
        cursor = Centre();
        QTest::mouseClick(Window(), Qt::LeftButton, {}, cursor);
    }
};

// What the error box showed, filled in by the timer that closes it.
struct SeenBox {
    bool stop = false;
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
    QTimer::singleShot(10, [seen] {
        if (seen->stop) return;
        CloseModalBoxes(seen);
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) return;
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (seen->boxes++ == 0 && box != nullptr) {
            seen->messageBox = true;
            seen->icon = box->icon();
            seen->standardButtons = box->standardButtons();
            seen->buttonCount = box->buttons().size();
            seen->text = box->text();
            seen->title = box->windowTitle();
        }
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
    BoxWatcher() { CloseModalBoxes(seen_); }
    ~BoxWatcher() { seen_->stop = true; }
    BoxWatcher(const BoxWatcher&) = delete;
    BoxWatcher& operator=(const BoxWatcher&) = delete;
    const SeenBox* operator->() const { return seen_.get(); }

private:
    std::shared_ptr<SeenBox> seen_ = std::make_shared<SeenBox>();
};

constexpr forms::FontSpec kBoxFont{"Arial", 13, forms::clOlive, true};

// Bottom first: the heading overlaps the frame, the note sits inside the box.
constexpr std::array kControls{
    ControlSpec{.name = "Frame", .kind = ControlKind::Shape, .left = 8, .top = 8, .width = 361, .height = 55},
    ControlSpec{.name = "Heading",
                .left = 20,
                .top = 14,
                .width = 90,
                .height = 42,
                .caption = "Умножение",
                .font = {"Times New Roman", 24}},
    ControlSpec{.name = "Box",
                .kind = ControlKind::GroupBox,
                .left = 8,
                .top = 70,
                .width = 200,
                .height = 150,
                .caption = "справка",
                .font = kBoxFont},
    ControlSpec{.name = "Note",
                .left = 6,
                .top = 22,
                .width = 150,
                .height = 60,
                .caption = "Ввод ответа производится\r\nс помощью цифровых кнопок.",
                .parent = "Box",
                .wordWrap = true},
    ControlSpec{.name = "Verdict",
                .left = 220,
                .top = 130,
                .width = 137,
                .height = 36,
                .caption = "Верно",
                .font = {"Arial Unicode MS", 27, forms::clRed},
                .autoSize = false,
                .alignment = forms::Alignment::Center},
    ControlSpec{.name = "Next",
                .kind = ControlKind::SpeedButton,
                .left = 220,
                .top = 80,
                .width = 113,
                .height = 33,
                .caption = "Далее",
                .onClick = "NextClick"},
    ControlSpec{.name = "XPManifest1", .kind = ControlKind::Component},
};

constexpr FormSpec kForm{
    .name = "Form1",
    .clientWidth = 393,
    .clientHeight = 612,
    .color = forms::clWhite,
    .caption = "Form1",
    .font = {"MS Sans Serif", 11},
    .borderless = true,
    .onKeyPress = "FormKeyPress",
    .controls = kControls,
};

struct LoadedForm {
    TForm form;
    int nextClicks = 0;
    QString keys;

    LoadedForm() {
        form.Load(kForm, {.notify = {{"NextClick", [this] { ++nextClicks; }}},
                          .keyPress = {{"FormKeyPress", [this](char16_t& key) { keys += QChar(key); }}}});
    }
};

}  // namespace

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

    void titleFromExecutable_data();
    void titleFromExecutable();

    void freeFamily_data();
    void freeFamily();

    void faultGoesToOnException_data();
    void faultGoesToOnException();
    void faultWithoutHandlerShowsErrorBox_data();
    void faultWithoutHandlerShowsErrorBox();

    void formControlsInStackingOrder();
    void formControlsPlacesAndFonts();
    void fixedLabelFromLayoutKeepsStoredSize();
    void formHandlersFromLayout();
    void bindChecksNameAndKind();
    void layoutErrors_data();
    void layoutErrors();
    void keyPresses_data();
    void keyPresses();
    void labelTransparency_data();
    void labelTransparency();
};

void TestForms::cleanup() { Application->OnException = nullptr; }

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
    f.label->SetCaption(before);
    f.label->SetCaption(text);

    const QFontMetrics metrics = Metrics(kLabelFont);
    const QString measured = text.isEmpty() ? QStringLiteral(" ") : text;
    QCOMPARE(f.label->geometry(), QRect(7, 9, metrics.horizontalAdvance(measured), metrics.height()));
    QCOMPARE(f.label->Caption(), text);
}

void TestForms::labelRefitsToANewFont() {
    LabelFixture f;
    f.label->SetCaption(QStringLiteral("Умножение"));
    const TFont bigger{QStringLiteral("Times New Roman"), 37};
    f.label->SetFont(bigger);
    const QFontMetrics metrics = Metrics(bigger);
    QCOMPARE(f.label->geometry(),
             QRect(7, 9, metrics.horizontalAdvance(QStringLiteral("Умножение")), metrics.height()));
}

void TestForms::labelSameTextChangesNothing() {
    LabelFixture f;
    f.label->SetCaption(QStringLiteral("Верно"));
    f.label->resize(200, 60);
    f.label->SetCaption(QStringLiteral("Верно"));
    QCOMPARE(f.label->geometry(), QRect(7, 9, 200, 60));
}

void TestForms::fixedSizeLabelKeepsItsSize() {
    LabelFixture f;
    f.label->SetAutoSize(false);
    f.label->SetBounds(7, 9, 137, 36);
    f.label->SetCaption(QStringLiteral("Неверно, попробуй ещё раз, а потом ещё"));
    QCOMPARE(f.label->geometry(), QRect(7, 9, 137, 36));
    f.label->SetFont({QStringLiteral("Arial"), 40});
    QCOMPARE(f.label->geometry(), QRect(7, 9, 137, 36));
    f.label->SetCaption(QString());
    QCOMPARE(f.label->geometry(), QRect(7, 9, 137, 36));
}

void TestForms::wrappedLabelKeepsWidthTakesWrappedHeight_data() {
    QTest::addColumn<QString>("text");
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
    f.label->SetBounds(7, 9, 150, 20);
    f.label->SetWordWrap(true);
    f.label->SetCaption(text);

    const QFontMetrics metrics = Metrics(kLabelFont);
    const int wrapped = metrics.boundingRect(QRect(0, 0, 150, 10000), Qt::TextWordWrap, asLaidOut).height();
    QVERIFY2(wrapped > metrics.height(), "the text should take more than one line at this width");
    QCOMPARE(f.label->geometry(), QRect(7, 9, 150, wrapped));
}

void TestForms::crLfIsALineBreakNotAGlyph() {
    // Centred, a CR drawn as anything at all would shift its line sideways.
    QWidget parent;
    const auto make = [&](const QString& caption) {
        auto* label = new TLabel(&parent);
        label->SetBounds(0, 0, 200, 20);
        label->SetFont(kLabelFont);
        label->SetWordWrap(true);
        label->SetAlignment(forms::Alignment::Center);
        label->SetColor(forms::clWhite);
        label->SetCaption(caption);
        return label;
    };
    TLabel* crLf = make(QStringLiteral("первая\r\nвторая"));
    TLabel* lf = make(QStringLiteral("первая\nвторая"));
    QCOMPARE(crLf->size(), lf->size());
    QCOMPARE(crLf->grab().toImage(), lf->grab().toImage());
}

void TestForms::speedButtonGestures_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("clicks");
    QTest::newRow("left click") << QStringList{"press", "release"} << 1;
    QTest::newRow("press, off, back on, release") << QStringList{"press", "off", "on", "release"} << 1;
    QTest::newRow("press, off, release elsewhere") << QStringList{"press", "off", "release"} << 0;
    QTest::newRow("right-button click") << QStringList{"rpress", "rrelease"} << 0;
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
    for (const QString& step : steps) {
        if (step == "press") f.Press();
        if (step == "release") f.Release();
        if (step == "rpress") f.Press(Qt::RightButton);
        if (step == "rrelease") f.Release(Qt::RightButton);
        if (step == "off") f.MoveTo(ButtonFixture::Outside());
        if (step == "on") f.MoveTo(f.Centre());
    }
    QCOMPARE(f.clicks, clicks);
    QVERIFY(!f.button->Down());
}

void TestForms::speedButtonDrawnDownOnlyWhileHeldOver() {
    ButtonFixture f;
    QVERIFY(f.Show());
    QVERIFY(!f.button->Down());
    f.Press(Qt::RightButton);
    QVERIFY(!f.button->Down());
    f.Release(Qt::RightButton);
    f.Press();
    QVERIFY(f.button->Down());
    f.MoveTo(f.Centre() + QPoint(3, 2));
    QVERIFY(f.button->Down());
    f.MoveTo(ButtonFixture::Outside());
    QVERIFY(!f.button->Down());
    f.MoveTo(f.Centre());
    QVERIFY(f.button->Down());
    QCOMPARE(f.clicks, 0);
    f.Release();
    QVERIFY(!f.button->Down());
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
    struct Recorder : QObject {
        QList<QEvent::Type>* seen;
        explicit Recorder(QList<QEvent::Type>* s) : seen(s) {}
        bool eventFilter(QObject*, QEvent* event) override {
            const QEvent::Type t = event->type();
            if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
                t == QEvent::MouseButtonDblClick) {
                seen->append(t);
            }
            return false;
        }
    } recorder(&seen);
    f.button->installEventFilter(&recorder);

    if (throughWindow) {
        QTest::mouseDClick(f.Window(), Qt::LeftButton, {}, f.Centre());
    } else {
        QTest::mouseClick(f.button, Qt::LeftButton);
        QTest::mousePress(f.button, Qt::LeftButton);
        QTest::mouseDClick(f.button, Qt::LeftButton);
        QTest::mouseRelease(f.button, Qt::LeftButton);
    }
    f.button->removeEventFilter(&recorder);

    QVERIFY2(seen.contains(QEvent::MouseButtonDblClick), "no double-click event reached the button");
    QCOMPARE(seen.count(QEvent::MouseButtonRelease), 2);
    QCOMPARE(f.clicks, 2);
    QVERIFY(!f.button->Down());
}

void TestForms::speedButtonNeverTakesFocus() {
    ButtonFixture f;
    QVERIFY(f.Show());
    QCOMPARE(f.button->focusPolicy(), Qt::NoFocus);
    f.Click();
    QTest::mouseDClick(f.Window(), Qt::LeftButton, {}, f.Centre());
    QCOMPARE(f.clicks, 3);
    QVERIFY(QApplication::focusWidget() != f.button);
    QCOMPARE(QApplication::focusWidget(), &f.form);
}

void TestForms::speedButtonClickFromCode() {
    ButtonFixture f;
    f.button->Click();
    QCOMPARE(f.clicks, 1);
    QVERIFY(!f.button->Down());
}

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
    shape.SetBounds(16, 120, size.width(), size.height());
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
    for (const QRect& r : region) {
        mirroredX += QRect(392 - r.right(), r.top(), r.width(), r.height());
        mirroredY += QRect(r.left(), 611 - r.bottom(), r.width(), r.height());
    }
    QCOMPARE(mirroredX, region);
    QCOMPARE(mirroredY, region);
}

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

void TestForms::freeFamily_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::newRow("Times New Roman") << QStringLiteral("Times New Roman")
                                     << QStringLiteral("Liberation Serif");
    QTest::newRow("Arial") << QStringLiteral("Arial") << QStringLiteral("Liberation Sans");
    QTest::newRow("Calibri") << QStringLiteral("Calibri") << QStringLiteral("Carlito");
    QTest::newRow("Arial Unicode MS")
        << QStringLiteral("Arial Unicode MS") << QStringLiteral("Liberation Sans");
    QTest::newRow("MS Sans Serif") << QStringLiteral("MS Sans Serif") << QStringLiteral("Liberation Sans");
    QTest::newRow("unknown name stays") << QStringLiteral("Verdana") << QStringLiteral("Verdana");
}

void TestForms::freeFamily() {
    QFETCH(QString, name);
    QFETCH(QString, family);
    QCOMPARE(forms::FreeFamily(name), family);
    if (family == name) return;
    // A missing font package would make fontconfig quietly substitute another family.
    const QFont font = TFont{name, 19}.ToQFont();
    QCOMPARE(QFontInfo(font).family(), family);
    QCOMPARE(QFontInfo(font).pixelSize(), 19);
}

void TestForms::faultGoesToOnException_data() {
    QTest::addColumn<QString>("source");
    QTest::newRow("speed button click") << QStringLiteral("click");
    QTest::newRow("Click() from code") << QStringLiteral("code");
    QTest::newRow("key press") << QStringLiteral("key");
    QTest::newRow("non-std exception") << QStringLiteral("non-std");
}

void TestForms::faultGoesToOnException() {
    QFETCH(QString, source);
    QStringList messages;
    Application->OnException = [&](const QString& message) { messages << message; };
    ButtonFixture f;
    QVERIFY(f.Show());
    int calls = 0;
    const auto fail = [&] {
        ++calls;
        if (source == "non-std") throw 42;
        throw std::runtime_error("сбой");
    };
    f.button->OnClick = fail;
    f.form.OnKeyPress = [&](char16_t&) { fail(); };
    const BoxWatcher box;

    const auto act = [&] {
        if (source == "code") {
            f.button->Click();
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
        QVERIFY(!messages.front().trimmed().isEmpty());
    } else {
        QCOMPARE(messages.front(), QStringLiteral("сбой"));
    }
    QVERIFY(!f.button->Down());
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
    QVERIFY(!Application->OnException);
    ButtonFixture f;
    QVERIFY(f.Show());
    f.button->OnClick = [stdFault] {
        if (!stdFault) throw 42;
        throw std::runtime_error("сбой");
    };
    const BoxWatcher seen;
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
    f.button->OnClick = [&] { ++clicks; };
    f.Click();
    QCOMPARE(clicks, 1);
    QCOMPARE(seen->boxes, 1);
}

void TestForms::formControlsInStackingOrder() {
    LoadedForm l;
    QStringList names;
    for (QObject* child : l.form.children()) {
        if (child->isWidgetType()) names << child->objectName();
    }
    QCOMPARE(names, (QStringList{"Frame", "Heading", "Box", "Verdict", "Next"}));

    // Later entries lie on top of earlier ones.
    const TLabel& heading = l.form.Component<TLabel>("Heading");
    QCOMPARE(l.form.childAt(heading.pos() + QPoint(2, 2)), &heading);
    const auto& box = l.form.Component<forms::TGroupBox>("Box");
    const TLabel& note = l.form.Component<TLabel>("Note");
    QCOMPARE(note.parentWidget(), &box);
    QCOMPARE(l.form.childAt(box.pos() + note.pos() + QPoint(2, 2)), &note);
    QCOMPARE(l.form.Component<forms::TXPManifest>("XPManifest1").parent(), &l.form);
}

void TestForms::formControlsPlacesAndFonts() {
    LoadedForm l;
    const TForm& form = l.form;
    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    QCOMPARE(form.size(), QSize(393, 612));
    QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);

    QCOMPARE(form.Component<forms::TShape>("Frame").geometry(), QRect(8, 8, 361, 55));
    QCOMPARE(form.Component<forms::TShape>("Frame").CornerDiameter(), 13);
    const auto& box = form.Component<forms::TGroupBox>("Box");
    QCOMPARE(box.geometry(), QRect(8, 70, 200, 150));
    QCOMPARE(box.Caption(), QStringLiteral("справка"));
    const auto& next = form.Component<TSpeedButton>("Next");
    QCOMPARE(next.geometry(), QRect(220, 80, 113, 33));
    QCOMPARE(next.Caption(), QStringLiteral("Далее"));

    // An auto-size label keeps its stored place and fits its text in its own font.
    const TLabel& heading = form.Component<TLabel>("Heading");
    QCOMPARE(heading.font().family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(heading.font().pixelSize(), 24);
    const QFontMetrics headingMetrics(heading.font());
    QCOMPARE(heading.geometry(), QRect(20, 14, headingMetrics.horizontalAdvance(QStringLiteral("Умножение")),
                                       headingMetrics.height()));

    // Without a font of its own a control takes its parent's: the box's for the note, the form's for
    // the button.
    const TLabel& note = form.Component<TLabel>("Note");
    QCOMPARE(note.font().family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(note.font().pixelSize(), 13);
    QVERIFY(note.font().bold());
    QCOMPARE(note.Font().Color, forms::clOlive);
    QCOMPARE(next.font().family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(next.font().pixelSize(), 11);
    QVERIFY(!next.font().bold());

    // The wrapped note keeps its stored width and takes the height of its two-plus lines.
    QCOMPARE(note.pos(), QPoint(6, 22));
    QCOMPARE(note.width(), 150);
    QVERIFY(note.height() >= 2 * QFontMetrics(note.font()).height());
}

void TestForms::fixedLabelFromLayoutKeepsStoredSize() {
    LoadedForm l;
    const TLabel& verdict = l.form.Component<TLabel>("Verdict");
    QCOMPARE(verdict.geometry(), QRect(220, 130, 137, 36));
    QCOMPARE(verdict.Caption(), QStringLiteral("Верно"));
    QCOMPARE(verdict.font().pixelSize(), 27);
}

void TestForms::formHandlersFromLayout() {
    LoadedForm l;
    l.form.Component<TSpeedButton>("Next").Click();
    QCOMPARE(l.nextClicks, 1);
    QTest::keyClick(&l.form, Qt::Key_7);
    QCOMPARE(l.keys, QStringLiteral("7"));
}

void TestForms::bindChecksNameAndKind() {
    LoadedForm l;
    TLabel* heading = nullptr;
    l.form.Bind(heading, "Heading");
    QCOMPARE(heading, &l.form.Component<TLabel>("Heading"));
    forms::TControl* control = nullptr;
    l.form.Bind(control, "Next");
    QCOMPARE(control, &l.form.Component<TSpeedButton>("Next"));

    TSpeedButton* button = nullptr;
    QVERIFY_THROWS_EXCEPTION(LayoutError, l.form.Bind(button, "Heading"));
    QVERIFY_THROWS_EXCEPTION(LayoutError, l.form.Bind(heading, "Nowhere"));
    QVERIFY_THROWS_EXCEPTION(LayoutError, l.form.Bind(control, "XPManifest1"));
    QVERIFY_THROWS_EXCEPTION(LayoutError, l.form.Bind(heading, "heading"));
}

void TestForms::layoutErrors_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("none: the same layout loads") << QString();
    QTest::newRow("unknown click handler") << QStringLiteral("onClick");
    QTest::newRow("unknown creation handler") << QStringLiteral("onCreate");
    QTest::newRow("unknown key handler") << QStringLiteral("onKeyPress");
    QTest::newRow("unknown parent") << QStringLiteral("parent");
    QTest::newRow("parent given after its child") << QStringLiteral("parentLater");
}

void TestForms::layoutErrors() {
    QFETCH(QString, fault);
    const bool later = fault == "parentLater";
    const std::array controls{
        ControlSpec{.name = later ? "Inner" : "Box",
                    .kind = later ? ControlKind::Label : ControlKind::GroupBox,
                    .width = 100,
                    .height = 100,
                    .parent = later ? "Box" : ""},
        ControlSpec{.name = later ? "Box" : "Go",
                    .kind = later ? ControlKind::GroupBox : ControlKind::SpeedButton,
                    .width = 50,
                    .height = 20,
                    .parent = fault == "parent" ? "Nowhere" : "",
                    .onClick = fault == "onClick" ? "Missing" : "Known"},
    };
    const FormSpec layout{.name = "Form1",
                          .clientWidth = 200,
                          .clientHeight = 200,
                          .onCreate = fault == "onCreate" ? "Missing" : "",
                          .onKeyPress = fault == "onKeyPress" ? "Missing" : "KnownKey",
                          .controls = controls};
    TForm form;
    const forms::THandlers handlers{.notify = {{"Known", [] {}}},
                                    .keyPress = {{"KnownKey", [](char16_t&) {}}}};
    if (fault.isEmpty()) {
        form.Load(layout, handlers);
        QCOMPARE(form.Component<TSpeedButton>("Go").parentWidget(), &form);
    } else {
        QVERIFY_THROWS_EXCEPTION(LayoutError, form.Load(layout, handlers));
    }
}

void TestForms::keyPresses_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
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
    QTest::newRow("Cyrillic letter") << 0x416 << QStringLiteral("ж") << 0 << int(u'ж');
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
    QTest::sendKeyEvent(QTest::Click, &l.form, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
    if (arrives < 0) {
        QCOMPARE(l.keys, QString());
    } else {
        QCOMPARE(l.keys, QString(QChar(char16_t(arrives))));
    }
}

void TestForms::labelTransparency_data() {
    QTest::addColumn<Transparency>("transparency");
    QTest::addColumn<bool>("component");
    QTest::addColumn<bool>("transparent");
    QTest::newRow("follows style, Component present") << Transparency::FollowStyle << true << true;
    QTest::newRow("follows style, no Component") << Transparency::FollowStyle << false << false;
    QTest::newRow("transparent, no Component") << Transparency::Transparent << false << true;
    QTest::newRow("opaque, Component present") << Transparency::Opaque << true << false;
}

void TestForms::labelTransparency() {
    QFETCH(Transparency, transparency);
    QFETCH(bool, component);
    QFETCH(bool, transparent);
    // The Component comes last, as in a stored layout: the label loads before it is known.
    const std::array controls{
        ControlSpec{.name = "Label2",
                    .left = 200,
                    .top = 56,
                    .caption = "на натуральное число",
                    .transparency = transparency,
                    .color = forms::clWhite},
        ControlSpec{.name = component ? "XPManifest1" : "Spacer",
                    .kind = component ? ControlKind::Component : ControlKind::Shape},
    };
    TForm form;
    form.Load({.name = "Form1", .clientWidth = 200, .clientHeight = 100, .controls = controls}, {});
    QCOMPARE(form.VisualStyles(), component);
    QCOMPARE(form.Component<TLabel>("Label2").Transparent(), transparent);
}

int main(int argc, char** argv) {
    forms::TApplication app(argc, argv);
    TestForms test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_forms.moc"

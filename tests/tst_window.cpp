// The trainer's window on Qt's offscreen platform, made the way the program makes it but drawing
// its problems from a script.
#include <QApplication>
#include <QDesktopServices>
#include <QFontInfo>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <variant>

#include "ScriptedRandom.h"
#include "Unit1/Unit1.h"
#include "forms/Application.h"

namespace {

// CreateWindow sets it anew for each window. It is valid only while that window lives, and tests
// that construct TForm1 themselves do not set it.
ScriptedRandom* g_random = nullptr;  // owned by the window under test

// A window created the way the program creates it, drawing from a script.
std::unique_ptr<TForm1> CreateWindow(std::vector<int> draws) {
    auto random = std::make_unique<ScriptedRandom>(std::move(draws));
    // Taken before the move below, which leaves the local pointer null.
    g_random = random.get();
    auto form = std::make_unique<TForm1>(std::move(random));
    form->setWindowTitle(forms::Application->Title());
    // Draws the first problem, so the script needs its four numbers by now; with fewer, the script
    // reports that it ran out.
    form->DoCreate();
    return form;
}

// The event goes straight to the button, even if another control lies over it. Tests that care
// what lies on top use childAt or click through the window handle.
void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

forms::TSpeedButton* Button(const TForm1& form, const QString& name) {
    auto* button = form.findChild<forms::TSpeedButton*>(name);
    // A misspelt name stops the whole run here with the name printed, instead of a crash on a null
    // pointer in the caller.
    if (button == nullptr) qFatal("no button %s", qPrintable(name));
    return button;
}

// The help panel's full place on the form, once opened.
const QRect kPanel(35, 216, 343, 384);

// The result is in the window's coordinates, the same ones that kPanel and childAt on the form
// use, however deep the widget is nested.
QPoint Centre(const QWidget& widget) { return widget.mapTo(widget.window(), widget.rect().center()); }

}  // namespace

// Stands in for the desktop's URL handler, so no browser ever opens.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by its name through the meta-object, so it has to stay a slot
    // with a single QUrl parameter, spelt as in setUrlHandler.
    void Open(const QUrl& url) { opened << url; }
};

class TestWindow : public QObject {
    Q_OBJECT

    UrlCatcher catcher_;

private slots:
    void cleanup();

    void creationShowsAFreshProblem();
    void windowShapeAndPlace();
    void storedGeometry_data();
    void storedGeometry();
    void stackingOrder();
    void fontsAndColours();
    void nextDrawsANewProblem();
    void escCloses();
    void otherKeysAreIgnored_data();
    void otherKeysAreIgnored();
    void exitButtonCloses();
    void keypadButtonsReachTheirHandlers_data();
    void keypadButtonsReachTheirHandlers();
    void checkButtonShowsTheVerdict_data();
    void checkButtonShowsTheVerdict();
    void faultInAHandlerIsReportedAndTheProgramCarriesOn();

    void helpTextIsFiveLines();
    void collapsedPanelLetsClicksThrough_data();
    void collapsedPanelLetsClicksThrough();
    void clickOnKeypadUnderPanelTypesDigit();
    void shape7OpensPanel();
    void shape5ClosesWindow();
    void shape6OpensHomePage();
};

// QTest runs this after each test function and data row, also after a failed one. A failing
// QCOMPARE returns from the test at once, so without this OnException could keep a lambda that
// refers to a local list already gone.
void TestWindow::cleanup() {
    forms::Application->OnException = nullptr;
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

void TestWindow::creationShowsAFreshProblem() {
    // Whole part 13, fraction field 57, factor 2 + 1 = 3, and order 1, which puts the factor
    // first.
    auto form = CreateWindow({13, 57, 2, 1});
    QCOMPARE(g_random->seeds, 1);
    // The draws in their order, each with the bound it was asked for: 20 for the whole part, 100
    // for the fraction field, 10 for the factor less one, 2 for the order. Scripts in this file
    // rely on that order.
    QCOMPARE(g_random->bounds, (std::vector{20, 100, 10, 2}));
    QCOMPARE(form->L_pr1->Caption(), QString("3"));
    // The spaces belong to the captions: the labels stand edge to edge, so these are the only gaps
    // in the line.
    QCOMPARE(form->Lbl_z->Caption(), QString(" . "));
    QCOMPARE(form->L_pr2->Caption(), QString("13,57 = "));
    QCOMPARE(form->L_otv->Caption(), QString());
    QCOMPARE(form->L_ver->Caption(), QString());
    QVERIFY(form->isVisible());
    // The problem line reads as one: each label starts where the previous one's text ends.
    QCOMPARE(form->Lbl_z->x(), form->L_pr1->x() + form->L_pr1->width());
    QCOMPARE(form->L_pr2->x(), form->Lbl_z->x() + form->Lbl_z->width());
    QCOMPARE(form->L_otv->x(), form->L_pr2->x() + form->L_pr2->width());
    // The label is as wide as its text's advance, with no margin, or the line would show extra
    // gaps.
    QCOMPARE(form->L_pr1->width(), QFontMetrics(form->L_pr1->font()).horizontalAdvance("3"));
}

void TestWindow::windowShapeAndPlace() {
    auto form = CreateWindow({1, 1, 1, 1});
    // Qt 5's offscreen screen is 800x600, with no room for the window's 612 rows below 40: there
    // the window stands at the top, as it does on any such screen (tst_forms has the rule).
    const bool room = form->screen()->availableGeometry().height() >= 40 + 612;
    QCOMPARE(form->pos(), QPoint(120, room ? 40 : 0));
    QCOMPARE(form->size(), QSize(393, 612));
    QVERIFY(form->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(form->windowTitle(), QString("tst_window"));
    const QRegion mask = form->mask();
    // The window is 393 by 612, so its last pixels are 392 and 611. The extra point (2, 2) shows
    // that more than the very corner pixel is cut off.
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(392, 0), QPoint(0, 611), QPoint(392, 611), QPoint(2, 2)}) {
        QVERIFY2(!mask.contains(corner), qPrintable(QString("%1,%2").arg(corner.x()).arg(corner.y())));
    }
    // With (2, 2) outside and (6, 6) inside, the top left cut runs between them. The other four
    // points are the middles of the sides, where the outline reaches the window's edge.
    for (const QPoint inside :
         {QPoint(6, 6), QPoint(196, 0), QPoint(0, 306), QPoint(392, 306), QPoint(196, 611)}) {
        QVERIFY2(mask.contains(inside), qPrintable(QString("%1,%2").arg(inside.x()).arg(inside.y())));
    }
}

// Where each control of the window stands and how large it is, as the window was drawn: written
// out here, apart from the stored layout, so that a wrong number there fails.
void TestWindow::storedGeometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<int>("sizeTolerance");  // auto-sized labels take the free fonts' own metrics

    // Where the free font matches the original metrics an auto-sized label's width is exact, with
    // the slight hinting of Linux desktops; Qt's FreeType without fontconfig (the Windows build's
    // offscreen runs) hints fully, which moves a text's width by up to 3 pixels. -1: the width
    // exact, the height from the font.
#ifdef Q_OS_WIN
    const int exact = 3;
#else
    const int exact = -1;
#endif
    // Qt 5 takes a line's height from the font's hhea ascent and descent, each rounded up; Qt 6,
    // as Windows does, from its OS/2 Windows ones, rounded: Carlito's line at 19 px is 20 high on
    // Qt 5, 23 (Calibri's) on Qt 6.
    const int measured = std::max(2, exact);
    const int carlitoLine = std::max(QT_VERSION_MAJOR == 5 ? 3 : 2, exact);
    const struct {
        const char* name;
        QRect bounds;
        int tolerance;
    } rows[] = {
        {"Image1", {0, 0, 393, 612}, 0},
        {"L_otv", {256, 125, 87, 42}, measured},
        {"L_pr1", {20, 125, 90, 42}, exact},
        {"Label1", {6, 25, 378, 27}, 0},
        {"Label7", {18, 352, 150, 27}, exact},
        {"L_ver", {128, 188, 137, 36}, 0},
        {"Shape5", {16, 120, 361, 55}, 0},
        {"Sbtn_dal", {264, 192, 113, 33}, 0},
        {"SpeedButton1", {16, 192, 113, 33}, 0},
        {"SpeedButton2", {264, 512, 113, 33}, 0},
        {"SB7", {16, 392, 66, 33}, 0},
        {"SB8", {88, 392, 66, 33}, 0},
        {"SB9", {160, 392, 66, 33}, 0},
        {"SB4", {16, 432, 66, 33}, 0},
        {"SB5", {88, 432, 66, 33}, 0},
        {"SB6", {160, 432, 66, 33}, 0},
        {"SB1", {16, 472, 66, 33}, 0},
        {"SB2", {88, 472, 66, 33}, 0},
        {"SB3", {160, 472, 66, 33}, 0},
        {"SB0", {16, 512, 66, 33}, 0},
        {"SB_zpt", {88, 512, 66, 33}, 0},
        {"SB_bs", {160, 512, 66, 33}, 0},
        {"Lbl_z", {168, 98, 14, 64}, exact},
        {"L_pr2", {140, 125, 90, 42}, exact},
        {"Label2", {200, 56, 176, 23}, carlitoLine},
        {"GB_spr", {35, 216, 0, 384}, 0},
    };
    for (const auto& row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.name) << row.bounds << row.tolerance;
}

// The layout as loaded, before creation blanks and lines up the problem line.
void TestWindow::storedGeometry() {
    QFETCH(QString, name);
    QFETCH(QRect, bounds);
    QFETCH(int, sizeTolerance);
    // DoCreate is not called, so no problem is drawn and an empty script will do.
    TForm1 form(std::make_unique<ScriptedRandom>());
    const auto* control = form.findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->pos(), bounds.topLeft());
    if (sizeTolerance == -1) {  // exact width, height from the font
        QCOMPARE(control->width(), bounds.width());
        QVERIFY(std::abs(control->height() - bounds.height()) <= 2);
    } else {
        QVERIFY2(std::abs(control->width() - bounds.width()) <= sizeTolerance &&
                     std::abs(control->height() - bounds.height()) <= sizeTolerance,
                 qPrintable(QString("%1x%2").arg(control->width()).arg(control->height())));
    }
}

// Bottom of the stack first: the card, then the problem line's frame over the answer and the
// first operand, the buttons, the sign and the second operand, and the help panel on top.
void TestWindow::stackingOrder() {
    TForm1 form(std::make_unique<ScriptedRandom>());
    const QStringList expected{
        "Image1",       "L_otv", "L_pr1",  "Label1", "Label7", "L_ver", "Shape5", "Sbtn_dal", "SpeedButton1",
        "SpeedButton2", "SB7",   "SB8",    "SB9",    "SB4",    "SB5",   "SB6",    "SB1",      "SB2",
        "SB3",          "SB0",   "SB_zpt", "SB_bs",  "Lbl_z",  "L_pr2", "Label2", "GB_spr"};
    QStringList actual;
    for (QObject* child : form.children()) {
        if (child->isWidgetType()) actual << child->objectName();
    }
    QCOMPARE(actual, expected);
}

void TestWindow::fontsAndColours() {
    TForm1 form(std::make_unique<ScriptedRandom>());
    // QFontInfo tells which font was really found, while font() alone would repeat the family
    // asked for. A missing font therefore fails here instead of being quietly replaced.
    QCOMPARE(QFontInfo(form.Lbl_z->font()).family(), QString("Liberation Serif"));
    QCOMPARE(form.Lbl_z->font().pixelSize(), 56);
    QCOMPARE(QFontInfo(form.Label2->font()).family(), QString("Carlito"));
    QCOMPARE(QFontInfo(form.SB_bs->font()).family(), QString("Liberation Sans"));
    QVERIFY(form.SB_zpt->font().bold());
    QCOMPARE(form.L_ver->FontColor(), QColor(255, 0, 0));
    QCOMPARE(form.Label1->FontColor(), QColor(255, 255, 255));
    // The heading is the one opaque label; the rest let the card show through.
    for (const forms::TLabel* label : form.findChildren<forms::TLabel*>()) {
        // findChildren also goes down into GB_spr, so the labels of the help panel are checked
        // too.
        QCOMPARE(label->autoFillBackground(), label == form.Label1);
    }
    QCOMPARE(form.Label1->palette().color(QPalette::Window), QColor(109, 109, 109));
}

void TestWindow::nextDrawsANewProblem() {
    auto form = CreateWindow({13, 57, 2, 0});
    // Creation leaves the answer and the verdict empty, so both are filled here; otherwise the
    // test could not tell whether the button clears them.
    form->L_otv->SetCaption("40,71");
    form->L_ver->SetCaption("верно");
    // The first four draws are used up by creation. These give the decimal 3,25 and the factor 9 +
    // 1 = 10, with the factor first.
    g_random->Push({3, 25, 9, 1});
    Click(form->Sbtn_dal);
    QCOMPARE(form->L_pr1->Caption(), QString("10"));
    QCOMPARE(form->L_pr2->Caption(), QString("3,25 = "));
    QCOMPARE(form->L_otv->Caption(), QString());
    QCOMPARE(form->L_ver->Caption(), QString());
    // Four draws for the first problem and four for the second: one click draws exactly one
    // problem.
    QCOMPARE(g_random->bounds.size(), std::size_t{8});
    // Still the one seeding from creation; a new problem must not seed the generator again.
    QCOMPARE(g_random->seeds, 1);
}

void TestWindow::escCloses() {
    auto form = CreateWindow({1, 1, 1, 1});
    QTest::keyClick(form.get(), Qt::Key_Escape);
    // The closed form can still be asked, because the unique_ptr owns it. A form that deleted
    // itself on closing would be freed twice.
    QVERIFY(!form->isVisible());
}

void TestWindow::otherKeysAreIgnored_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("digit") << int(Qt::Key_5) << QString("5");
    QTest::newRow("comma") << int(Qt::Key_Comma) << QString(",");
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << QString("\b");
    QTest::newRow("enter") << int(Qt::Key_Return) << QString("\r");
    QTest::newRow("space") << int(Qt::Key_Space) << QString(" ");
    QTest::newRow("tab") << int(Qt::Key_Tab) << QString("\t");
    QTest::newRow("letter") << int(Qt::Key_Q) << QString("q");
}

void TestWindow::otherKeysAreIgnored() {
    QFETCH(int, key);
    QFETCH(QString, text);
    auto form = CreateWindow({13, 57, 2, 0});
    // A starting answer makes any effect visible: a digit taken from the keyboard would give 45, a
    // working backspace an empty caption.
    form->L_otv->SetCaption("4");
    // Built by hand so that it carries the row's own text and goes to the form itself, wherever
    // the focus is. sendEvent delivers it at once and does not take it over, so it may live on the
    // stack.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(form.get(), &press);
    QVERIFY(form->isVisible());
    QCOMPARE(form->L_otv->Caption(), QString("4"));
    QCOMPARE(form->L_pr1->Caption(), QString("13,57"));
    // Would be filled if Enter or Space ran the check.
    QCOMPARE(form->L_ver->Caption(), QString());
}

void TestWindow::exitButtonCloses() {
    auto form = CreateWindow({1, 1, 1, 1});
    Click(form->SpeedButton2);
    QVERIFY(!form->isVisible());
}

void TestWindow::keypadButtonsReachTheirHandlers_data() {
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("answer");
    QTest::newRow("digits and comma") << QStringList{"SB4", "SB0", "SB_zpt", "SB7", "SB1"} << "40,71";
    // Ten digits, so a limit on the answer's length below that would show here too.
    QTest::newRow("every digit once")
        << QStringList{"SB1", "SB2", "SB3", "SB4", "SB5", "SB6", "SB7", "SB8", "SB9", "SB0"} << "1234567890";
    QTest::newRow("delete") << QStringList{"SB9", "SB8", "SB_bs"} << "9";
}

void TestWindow::keypadButtonsReachTheirHandlers() {
    QFETCH(QStringList, buttons);
    QFETCH(QString, answer);
    auto form = CreateWindow({13, 57, 2, 0});
    // The buttons are found by object name, so a row also fails if a name and its handler are
    // mixed up in the layout.
    for (const QString& name : buttons) Click(Button(*form, name));
    QCOMPARE(form->L_otv->Caption(), answer);
    // The answer has to stay against the end of the problem after its caption changes.
    QCOMPARE(form->L_otv->x(), form->L_pr2->x() + form->L_pr2->width());
    // A click must not leave the focus on a keypad button, which would then receive the keys meant
    // for the form, Esc among them. There may be no focus widget at all when no window is active,
    // so null passes too.
    QCOMPARE(QApplication::focusWidget() == nullptr || QApplication::focusWidget() == form.get(), true);
}

void TestWindow::checkButtonShowsTheVerdict_data() {
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QColor>("color");
    // 13,57 times 3 is 40,71.
    QTest::newRow("right") << QStringList{"SB4", "SB0", "SB_zpt", "SB7", "SB1"} << "верно"
                           << QColor(0, 128, 0);
    // 40,710 has the same value as 40,71 and is still wrong: the answer has to be written exactly
    // as expected.
    QTest::newRow("extra zero") << QStringList{"SB4", "SB0", "SB_zpt", "SB7", "SB1", "SB0"} << "ошибка"
                                << QColor(255, 0, 0);
    // Checking with nothing typed counts as a wrong answer, not as an error.
    QTest::newRow("empty") << QStringList{} << "ошибка" << QColor(255, 0, 0);
}

void TestWindow::checkButtonShowsTheVerdict() {
    QFETCH(QStringList, buttons);
    QFETCH(QString, verdict);
    QFETCH(QColor, color);
    auto form = CreateWindow({13, 57, 2, 0});
    for (const QString& name : buttons) Click(Button(*form, name));
    Click(form->SpeedButton1);
    QCOMPARE(form->L_ver->Caption(), verdict);
    QCOMPARE(form->L_ver->FontColor(), color);
    // The same rectangle for both verdicts, so the label does not shrink or move with its text.
    QCOMPARE(form->L_ver->geometry(), QRect(128, 188, 137, 36));
}

void TestWindow::faultInAHandlerIsReportedAndTheProgramCarriesOn() {
    auto form = CreateWindow({13, 57, 2, 0});
    QStringList reported;
    // Takes the message that the program would otherwise handle itself. The lambda refers to a
    // local list, so it is removed right after the click.
    forms::Application->OnException = [&](const QString& message) { reported << message; };
    // Creation has taken all four draws, so the first draw of the next problem fails inside the
    // button's handler.
    Click(form->Sbtn_dal);  // the script has no draws left
    forms::Application->OnException = nullptr;
    QCOMPARE(reported, QStringList{"script ran out of draws"});
    QVERIFY(form->isVisible());
    Click(form->SB5);
    // Only the last character is compared, as the test does not lay down what the failed draw
    // leaves in the fields. It is enough to show that later clicks still work.
    QVERIFY(form->L_otv->Caption().endsWith("5"));
}

void TestWindow::helpTextIsFiveLines() {
    auto form = CreateWindow({1, 1, 1, 1});
    const QStringList lines{
        QStringLiteral("Выбор заданий производится с помощью кнопки \"задание\"."),
        QStringLiteral("Ввод ответа производится с помощью цифровых кнопок."),
        QStringLiteral("Проверить ответ можно с помощью кнопки \"проверка\"."),
        QStringLiteral("Исправить ответ можно  с помощью кнопки \"<<\"."),
        QStringLiteral("Ссылка \"ЖЮ\" отправляет нас на сайт \"Мелисота\"."),
    };
    QCOMPARE(form->Label6->Caption(), lines.join(QStringLiteral("\r\n")));
    QCOMPARE(form->GB_spr->Caption(), QStringLiteral("справка"));
    QCOMPARE(form->Label5->Caption(), QStringLiteral("закрыть"));
    // It keeps its stored width and takes the height of its text wrapped to that width.
    QCOMPARE(form->Label6->width(), 280);
    // 10000 is just more height than the text can need, so the width of 280 alone decides where
    // lines wrap. The measured text has plain line feeds where the caption has \r\n, and both must
    // come to the same height.
    const QRect wrapped =
        QFontMetrics(form->Label6->font())
            .boundingRect(QRect(0, 0, 280, 10000), Qt::TextWordWrap, lines.join(QLatin1Char('\n')));
    QCOMPARE(form->Label6->height(), wrapped.height());
}

// Where the opened panel would stand, the collapsed one hides nothing: each point reaches the
// control drawn there.
void TestWindow::collapsedPanelLetsClicksThrough_data() {
    // The points are in window coordinates and lie within the opened panel's place, which spans 35
    // to 377 across and 216 to 599 down.
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("beneath");
    QTest::addRow("digit 8 of the keypad") << QPoint(121, 408) << QStringLiteral("SB8");
    QTest::addRow("exit button") << QPoint(320, 528) << QStringLiteral("SpeedButton2");
    QTest::addRow("keypad heading") << QPoint(60, 365) << QStringLiteral("Label7");
    QTest::addRow("card where the help text would be") << QPoint(200, 300) << QStringLiteral("Image1");
    QTest::addRow("card where the close button would be") << QPoint(323, 576) << QStringLiteral("Image1");
}

void TestWindow::collapsedPanelLetsClicksThrough() {
    QFETCH(QPoint, point);
    QFETCH(QString, beneath);
    auto form = CreateWindow({1, 1, 1, 1});
    // A point outside the panel's place would pass without proving anything.
    QVERIFY(kPanel.contains(point));
    // Collapsed means a width of 0, not hidden, so the panel covers no pixel and childAt cannot
    // find it.
    QCOMPARE(form->GB_spr->width(), 0);
    const QWidget* hit = form->childAt(point);
    QVERIFY(hit != nullptr);
    QCOMPARE(hit->objectName(), beneath);
}

void TestWindow::clickOnKeypadUnderPanelTypesDigit() {
    auto form = CreateWindow({13, 57, 2, 0});
    // The click below goes through the native window, which has to be on show before it can take
    // input.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const QPoint digit = Centre(*form->SB8);
    // Guards the test's purpose: if the layout moved SB8 out from under the panel's place, the
    // click would prove nothing.
    QVERIFY(kPanel.contains(digit));
    QCOMPARE(form->L_otv->Caption(), QString());
    // Through the window, as a real click arrives, so the window picks the widget under the pointer.
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, digit);
    QCOMPARE(form->L_otv->Caption(), QStringLiteral("8"));
    QCOMPARE(form->GB_spr->width(), 0);
}

void TestWindow::shape7OpensPanel() {
    auto form = CreateWindow({1, 1, 1, 1});
    // Children elsewhere would show on the collapsed window.
    for (const QWidget* child : {static_cast<QWidget*>(form->Label5), static_cast<QWidget*>(form->Shape8),
                                 static_cast<QWidget*>(form->Label6)}) {
        QCOMPARE(child->parentWidget(), form->GB_spr);
    }
    // One point serves both checks: while the panel is collapsed it finds some other control, and
    // once opened it finds Label6.
    const QPoint helpText = Centre(*form->Label6);
    QVERIFY(form->childAt(helpText) != form->Label6);
    // Calls the handler itself, so this covers what it does and not how a click gets to it.
    form->Shape7MouseDown();
    QCOMPARE(form->GB_spr->geometry(), kPanel);
    QCOMPARE(form->childAt(helpText), form->Label6);
    // childAt returns the topmost control, so nothing may lie over the centre of Shape8.
    QCOMPARE(form->childAt(Centre(*form->Shape8)), form->Shape8);
}

void TestWindow::shape5ClosesWindow() {
    auto form = CreateWindow({1, 1, 1, 1});
    QVERIFY(form->isVisible());
    form->Shape5MouseDown();
    QVERIFY(!form->isVisible());
}

void TestWindow::shape6OpensHomePage() {
    auto form = CreateWindow({1, 1, 1, 1});
    // Both schemes are caught, so that a change of scheme in the program fails the comparison
    // below instead of opening a browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher_, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher_, "Open");
    // The catcher belongs to the test object and outlives a single test, so earlier addresses are
    // dropped first.
    catcher_.opened.clear();
    form->Shape6MouseDown();
    QCOMPARE(catcher_.opened, QList<QUrl>{QUrl(QStringLiteral("https://umnozhenie.example/"))});
    // Following the link leaves the trainer open.
    QVERIFY(form->isVisible());
}

int main(int argc, char** argv) {
    // Stands before the test object and any form, because widgets need an application object and
    // CreateWindow reads its title through forms::Application.
    forms::TApplication application(argc, argv);
    // Closing a test's window must not end the run.
    QApplication::setQuitOnLastWindowClosed(false);
    TestWindow test;
    // The result is the exit code, which is not zero if a test failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window.moc"

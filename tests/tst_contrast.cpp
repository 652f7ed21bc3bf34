// The trainer's window on Qt's offscreen platform under the desktop palettes that pupils meet:
// every text must stay readable on what the window actually draws behind it.
#include <QApplication>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <cmath>
#include <memory>

#include "Palettes.h"
#include "ScriptedRandom.h"
#include "Unit1/Unit1.h"
#include "Unit1/Unit1Layout.h"
#include "forms/Application.h"

namespace {

// Each text on a background of the layout's own given the layout's colour as it stands, unresolved
// against that background; returns how many.
int BypassColourResolution(TForm1& form) {
    int texts = 0;
    for (const auto& row : Form1Layout().Controls) {
        auto* control = form.findChild<QWidget*>(forms::layout::Text(row.Name));
        if (row.Font.Name.empty() || (qobject_cast<forms::TLabel*>(control) == nullptr &&
                                      qobject_cast<QGroupBox*>(control) == nullptr))
            continue;
        QPalette unresolved = control->palette();
        unresolved.setColor(QPalette::WindowText, row.Font.Color.ToQColor());
        control->setPalette(unresolved);
        ++texts;
    }
    return texts;
}

// The window as the program makes it under that palette, with the problem 13,57 . 3 = and the
// answer typed and checked; "panel" opens the help panel instead; "unresolved" bypasses the
// resolution of its text colours before anything is typed.
std::unique_ptr<TForm1> CreateWindow(const QPalette& palette, const QString& answer, bool panel,
                                     bool unresolved = false) {
    QApplication::setPalette(palette);
    auto form = std::make_unique<TForm1>(std::make_unique<ScriptedRandom>(std::vector{13, 57, 2, 0}));
    form->DoCreate();
    if (unresolved && BypassColourResolution(*form) == 0) qFatal("the layout has no text to bypass");
    for (const QChar c : answer) {
        QTest::mouseClick(c == QLatin1Char(',')
                              ? form->SB_zpt
                              : form->findChild<forms::TSpeedButton*>(QStringLiteral("SB") + c),
                          Qt::LeftButton);
    }
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    if (panel) form->Shape7MouseDown();
    return form;
}

QImage Grab(QWidget& window, const QRect& area) {
    return window.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

// Where a text is drawn and the palette role of its ink.
struct Text {
    QWidget* control;
    QRect area;  // in the control
    QPalette::ColorRole ink;
};

Text Find(TForm1& form, const QString& name) {
    auto* control = form.findChild<QWidget*>(name);
    if (control == nullptr) qFatal("no control %s", qPrintable(name));
    if (auto* box = qobject_cast<QGroupBox*>(control)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        return {box,
                box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box),
                QPalette::WindowText};
    }
    return {control, control->rect(), control->foregroundRole()};
}

struct Reading {
    int inked = 0;     // pixels that the text changes
    int fullInk = 0;   // of them, drawn in the ink's own colour
    double worst = 0;  // the lowest contrast of the ink with what lies behind any of them
};

// The text's ink against the window's own pixels behind it: the same area drawn once more with the
// ink made invisible shows what the text stands on.
Reading Read(TForm1& form, const Text& text) {
    const QRect area(text.control->mapTo(&form, text.area.topLeft()), text.area.size());
    const QImage shown = Grab(form, area);
    const QPalette before = text.control->palette();
    const QColor ink = before.color(QPalette::Active, text.ink);
    QPalette invisible = before;
    invisible.setColor(text.ink, Qt::transparent);
    text.control->setPalette(invisible);
    const QImage behind = Grab(form, area);
    text.control->setPalette(before);

    Reading reading{0, 0, 21};
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) == behind.pixel(x, y)) continue;
            ++reading.inked;
            if (shown.pixel(x, y) == ink.rgb()) ++reading.fullInk;
            reading.worst = std::min(reading.worst, forms::ContrastRatio(ink, QColor(behind.pixel(x, y))));
        }
    }
    return reading;
}

}  // namespace

class TestContrast : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void contrastRatio_data();
    void contrastRatio();
    void everyTextReads_data();
    void everyTextReads();
    void defaultPaletteLooksAsBefore();
};

void TestContrast::initTestCase() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    DefaultPalette();
}

void TestContrast::cleanup() { QApplication::setPalette(DefaultPalette()); }

void TestContrast::contrastRatio_data() {
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("white on black, either way round") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("alike") << QColor(128, 128, 0) << QColor(128, 128, 0) << 1.0;
    // WCAG's own examples of the lightest grey that still reads on white, and the next one.
    QTest::newRow("#767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
    QTest::newRow("#777777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
    QTest::newRow("red on white") << QColor(255, 0, 0) << QColor(Qt::white) << 4.00;
    QTest::newRow("green on white") << QColor(0, 128, 0) << QColor(Qt::white) << 5.14;
    QTest::newRow("olive on white") << QColor(128, 128, 0) << QColor(Qt::white) << 4.20;
    // Below the linear part's knee: 10/255 is 0.0392, where the curve has not started.
    QTest::newRow("near black on black") << QColor(10, 10, 10) << QColor(Qt::black) << 1.06;
}

void TestContrast::contrastRatio() {
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QVERIFY2(std::abs(forms::ContrastRatio(a, b) - ratio) < 0.005,
             qPrintable(QString::number(forms::ContrastRatio(a, b))));
}

void TestContrast::everyTextReads_data() {
    QTest::addColumn<QPalette>("atStart");
    QTest::addColumn<QPalette>("palette");  // the desktop's now
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("panel");
    struct Case {
        const char* row;
        const char* name;
        const char* answer;
        bool panel = false;
    };
    const Case cases[] = {
        {"heading", "Label1", "40,71"},
        {"subtitle", "Label2", "40,71"},
        {"first operand", "L_pr1", "40,71"},
        {"sign", "Lbl_z", "40,71"},
        {"second operand", "L_pr2", "40,71"},
        {"answer", "L_otv", "40,71"},
        {"right verdict", "L_ver", "40,71"},
        {"wrong verdict", "L_ver", "4"},
        {"keypad heading", "Label7", "40,71"},
        {"help panel's title", "GB_spr", "", true},
        {"help panel's close", "Label5", "", true},
        {"help text", "Label6", "", true},
    };
    const QPalette& light = DesktopPalettes().at(QStringLiteral("default"));
    for (const auto& entry : DesktopPalettes()) {
        const QString& paletteName = entry.first;  // a lambda may not capture a structured binding
        const QPalette& palette = entry.second;
        for (const Case& c : cases) {
            const auto add = [&](const char* when, const QPalette& atStart, const QPalette& now) {
                QTest::addRow("%s%s: %s", qPrintable(paletteName), when, c.row)
                    << atStart << now << QString::fromLatin1(c.name) << QString::fromLatin1(c.answer)
                    << c.panel;
            };
            add("", palette, palette);
            // A desktop may change its colours while the program runs, either way.
            if (palette != light) {
                add(", turned so while running", light, palette);
                add(", turned light from it while running", palette, light);
            }
        }
    }
}

// WCAG 2's minimum: 4.5:1, or 3:1 for large text (24 px, or 19 px bold).
void TestContrast::everyTextReads() {
    QFETCH(QPalette, atStart);
    QFETCH(QPalette, palette);
    QFETCH(QString, name);
    QFETCH(QString, answer);
    QFETCH(bool, panel);
    auto form = CreateWindow(atStart, answer, panel);
    QApplication::setPalette(palette);
    // Qt hands the new palette down through posted events.
    QVERIFY(QTest::qWaitFor(
        [&] { return form->SB1->palette().color(QPalette::Button) == palette.color(QPalette::Button); }));
    const Text text = Find(*form, name);
    const QFont font = text.control->font();
    const bool large = font.pixelSize() >= 24 || (font.bold() && font.pixelSize() >= 19);
    const Reading reading = Read(*form, text);
    QVERIFY2(
        reading.fullInk > 0,
        qPrintable(QStringLiteral("%1 pixels show the text, none in its ink's colour").arg(reading.inked)));
    if (name == QLatin1String("Label6") || name == QLatin1String("GB_spr")) {
        QEXPECT_FAIL("", "the layout's own olive on the panel's white, 4.2:1 at best on every palette",
                     Abort);
    }
    QVERIFY2(reading.worst >= (large ? 3.0 : 4.5), qPrintable(QString::number(reading.worst, 'f', 2)));
}

// What keeps other palettes readable leaves Qt's default palette as it was, to the pixel: the window
// as the program makes it against the same window with its text colours as the layout gives them.
// Both are drawn here, so the fonts of the machine running the test are in both alike.
void TestContrast::defaultPaletteLooksAsBefore() {
    for (const bool panel : {false, true}) {
        const QString answer = panel ? QString() : QStringLiteral("40,71");
        auto form = CreateWindow(DefaultPalette(), answer, panel);
        const QImage shown = Grab(*form, form->rect());
        auto asLaidOut = CreateWindow(DefaultPalette(), answer, panel, true);
        const QImage unresolved = Grab(*asLaidOut, asLaidOut->rect());
        QCOMPARE(shown.size(), unresolved.size());
        QRect differing;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (shown.pixel(x, y) != unresolved.pixel(x, y)) differing |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY2(
            differing.isNull(),
            qPrintable(QStringLiteral("%1: the window differs from its layout's colours within %2,%3 %4x%5")
                           .arg(panel ? QStringLiteral("help panel") : QStringLiteral("answer checked"))
                           .arg(differing.x())
                           .arg(differing.y())
                           .arg(differing.width())
                           .arg(differing.height())));
    }
}

int main(int argc, char** argv) {
    // Qt's own default palette, not the one a desktop theme plugin (qt6ct among them) would set.
    qunsetenv("QT_QPA_PLATFORMTHEME");
    forms::TApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TestContrast test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_contrast.moc"

// The ring around the focused button on Qt's offscreen platform, under the desktop palettes that
// pupils meet, at the scale given as "-scale N" (1 without it): while an assistive technology is
// active every pixel of a band 3 px wide all round the focused button stands out from the same
// pixel unfocused by 3:1 at least, WCAG's minimum for a focus indicator; without one, the window
// keeps its pixels.
#include <QAccessible>
#include <QApplication>
#include <QStyle>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Palettes.h"
#include "ScriptedRandom.h"
#include "Unit1/Unit1.h"
#include "forms/Application.h"
#include "forms/Color.h"

namespace {

constexpr int kBand = 3;  // the ring's promised width, in the window's own pixels
int givenScale = 1;       // the window's device pixel ratio, whole

std::unique_ptr<TForm1> CreateWindow() {
    auto form = std::make_unique<TForm1>(std::make_unique<ScriptedRandom>(std::vector{13, 57, 2, 0}));
    form->DoCreate();
    return form;
}

QImage Grab(QWidget& window) { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }

QString Focused() {
    auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    return button != nullptr ? button->text() : QStringLiteral("(no button)");
}

// As a screen reader's start finds it: the window active, then Qt's accessibility turned on.
[[nodiscard]] bool StartActive(TForm1& form) {
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) return false;
    QAccessible::setActive(true);
    return QTest::qWaitFor([] { return Focused() == QLatin1String("7"); });
}

// Where two pictures of the window differ, in device pixels.
QRegion Differing(const QImage& a, const QImage& b) {
    QRegion differing;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y)) continue;
            int end = x + 1;
            while (end < a.width() && a.pixel(end, y) != b.pixel(end, y)) ++end;
            differing += QRect(x, y, end - x, 1);
            x = end;
        }
    }
    return differing;
}

QString Describe(const QRegion& region) {
    int pixels = 0;
    for (const QRect& part : region) pixels += part.width() * part.height();
    const QRect bounds = region.boundingRect();
    return QStringLiteral("%1 pixels differ within %2,%3 %4x%5")
        .arg(pixels)
        .arg(bounds.x())
        .arg(bounds.y())
        .arg(bounds.width())
        .arg(bounds.height());
}

}  // namespace

class TestFocusRing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void ringStandsOutAllRound_data();
    void ringStandsOutAllRound();
    void ringLiesBeneathWhatCoversTheButton();
    void withoutAssistiveTechnologyThePixelsStay();
};

// In the platform's own style, Fusion here and Windows' own under Wine: the ring is the same in both.
void TestFocusRing::initTestCase() { DefaultPalette(); }

void TestFocusRing::cleanup() {
    QAccessible::setActive(false);
    QApplication::setPalette(DefaultPalette());
}

void TestFocusRing::ringStandsOutAllRound_data() {
    QTest::addColumn<QPalette>("palette");
    for (const auto& [name, palette] : DesktopPalettes()) QTest::newRow(qPrintable(name)) << palette;
}

// Each of the fifteen buttons in turn, reached by Tab, against the window before any had the focus.
// Nothing but the button and the band changes, so the ring covers no neighbour.
void TestFocusRing::ringStandsOutAllRound() {
    QFETCH(QPalette, palette);
    QApplication::setPalette(palette);
    auto form = CreateWindow();
    const QImage unfocused = Grab(*form);
    QVERIFY(StartActive(*form));
    const int ratio = givenScale;
    QCOMPARE(form->devicePixelRatioF(), qreal(ratio));
    QCOMPARE(unfocused.size(), form->size() * ratio);
    const auto device = [ratio](const QRect& r) { return QRect(r.topLeft() * ratio, r.size() * ratio); };

    double lowest = 22;  // above any contrast
    QString lowestWhere;
    const QList<forms::TSpeedButton*> buttons = form->findChildren<forms::TSpeedButton*>();
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        auto* button = qobject_cast<forms::TSpeedButton*>(QApplication::focusWidget());
        QVERIFY2(button != nullptr && button->hasFocus(), qPrintable(Focused()));
        const QImage focused = Grab(*form);
        const QRect face = device(button->geometry());
        const QRect outer = device(button->geometry().adjusted(-kBand, -kBand, kBand, kBand));
        const QRegion band = QRegion(outer) - QRegion(face);
        for (const QRect& part : band) {
            for (int y = part.top(); y <= part.bottom(); ++y) {
                for (int x = part.left(); x <= part.right(); ++x) {
                    const double contrast =
                        forms::ContrastRatio(QColor(focused.pixel(x, y)), QColor(unfocused.pixel(x, y)));
                    if (contrast < lowest) {
                        lowest = contrast;
                        lowestWhere = QStringLiteral("%1 at %2,%3").arg(button->text()).arg(x).arg(y);
                    }
                }
            }
        }
        const QRegion strays = Differing(focused, unfocused) - QRegion(outer);
        QVERIFY2(strays.isEmpty(), qPrintable(button->text() + QStringLiteral(": ") + Describe(strays)));
        QTest::keyClick(button, Qt::Key_Tab);
    }
    QCOMPARE(Focused(), QStringLiteral("7"));
    qInfo("lowest contrast at %dx in the style %s: %.2f:1 (%s)", ratio,
          qPrintable(QApplication::style()->objectName()), lowest, qPrintable(lowestWhere));
    QVERIFY2(lowest >= 3.0,
             qPrintable(QStringLiteral("%1:1 for %2").arg(lowest, 0, 'f', 2).arg(lowestWhere)));
}

// The help panel opened over the keypad hides the ring of the focused "7" with the button.
void TestFocusRing::ringLiesBeneathWhatCoversTheButton() {
    auto form = CreateWindow();
    form->Shape7MouseDown();
    const QImage unfocused = Grab(*form);
    QVERIFY(StartActive(*form));
    const QRect panel = form->GB_spr->geometry();
    QVERIFY(panel.intersects(form->SB7->geometry()));
    const qreal ratio = form->devicePixelRatioF();
    const QRegion differing = Differing(Grab(*form), unfocused);
    QVERIFY(!differing.isEmpty());
    const QRegion over = differing & QRect(panel.topLeft() * ratio, panel.size() * ratio);
    QVERIFY2(over.isEmpty(), qPrintable(Describe(over)));
}

// A button given the focus by other means than the keyboard, and a screen reader that came and
// went: nothing round the button, and then the window as it was made, to the pixel. (Windows' own
// style marks a button that has the focus at all inside it, as it always has.)
void TestFocusRing::withoutAssistiveTechnologyThePixelsStay() {
    auto form = CreateWindow();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    const QImage made = Grab(*form);
    form->SB7->setFocus(Qt::OtherFocusReason);
    QVERIFY(form->SB7->hasFocus());
    const qreal ratio = form->devicePixelRatioF();
    const QRect seven = form->SB7->geometry();
    const QRegion around =
        Differing(Grab(*form), made) - QRect(seven.topLeft() * ratio, seven.size() * ratio);
    QVERIFY2(around.isEmpty(), qPrintable(Describe(around)));

    form->setFocus(Qt::OtherFocusReason);
    QAccessible::setActive(true);
    QVERIFY(QTest::qWaitFor([] { return Focused() == QLatin1String("7"); }));
    QVERIFY(!Differing(Grab(*form), made).isEmpty());
    QAccessible::setActive(false);
    QCOMPARE(QApplication::focusWidget(), form.get());
    const QRegion after = Differing(Grab(*form), made);
    QVERIFY2(after.isEmpty(), qPrintable(Describe(after)));
}

int main(int argc, char** argv) {
    // "-scale N" as QT_SCALE_FACTOR, which Wine would not hand on; QtTest must not see it.
    std::vector<char*> arguments(argv, argv + argc);
    const auto option = std::find_if(arguments.begin(), arguments.end(), [](const char* argument) {
        return std::strcmp(argument, "-scale") == 0;
    });
    if (option != arguments.end()) {
        givenScale = std::next(option) == arguments.end() ? 0 : std::atoi(*std::next(option));
        if (givenScale < 1) {
            std::fprintf(stderr, "tst_focusring: -scale takes a whole factor of 1 or more\n");
            return 2;
        }
        qputenv("QT_SCALE_FACTOR", QByteArray::number(givenScale));
        arguments.erase(option, std::next(option, 2));
    }
    // Qt's own default palette, not the one a desktop theme plugin (qt6ct among them) would set.
    qunsetenv("QT_QPA_PLATFORMTHEME");
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    forms::TApplication application(count, arguments.data());
    QApplication::setQuitOnLastWindowClosed(false);
    TestFocusRing test;
    return QTest::qExec(&test, count, arguments.data());
}

#include "tst_focusring.moc"

// The trainer's window on Qt's offscreen platform with screens of several device pixel ratios side
// by side: the card the window shows on each, and what happens when the window goes from one to
// another.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <memory>

#include "ScriptedRandom.h"
#include "Unit1/Unit1.h"
#include "assets/Assets.h"
#include "assets/CardPainter.h"
#include "forms/Application.h"
#include "forms/Geometry.h"

namespace {

constexpr QRgb kBlue = 0xff558fd4;  // 85,143,212
constexpr QRgb kWhite = 0xffffffff;

// Four screens in a row, 1024x768 logical pixels each; the last one has the ratio of the first, so
// that a move between them changes the screen but not the ratio. The offscreen platform is given
// their sizes in device pixels and Qt their ratios by name, since Qt 6.8's offscreen platform leaves
// a window's ratio at 1 whatever ratio its screen has of its own ("dpr"). A screen's left edge is the
// same in logical and device pixels, so the screens stand apart in device pixels.
constexpr char kScreens[] = R"({"windowFrameMargins": false, "screens": [
    {"name": "1x", "x": 0, "y": 0, "width": 1024, "height": 768},
    {"name": "1.5x", "x": 1024, "y": 0, "width": 1536, "height": 1152},
    {"name": "2x", "x": 2560, "y": 0, "width": 2048, "height": 1536},
    {"name": "1x again", "x": 4608, "y": 0, "width": 1024, "height": 768}]})";
constexpr char kRatios[] = "1x=1;1.5x=1.5;2x=2;1x again=1";

std::unique_ptr<TForm1> CreateWindow() {
    auto form = std::make_unique<TForm1>(std::make_unique<ScriptedRandom>(std::vector{13, 57, 2, 0}));
    form->DoCreate();
    return form;
}

QScreen* Screen(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name) return screen;
    }
    qFatal("no screen %s", qPrintable(name));
}

// Moves the window to 120,40 on that screen and waits until it shows the card at its ratio.
[[nodiscard]] bool MoveTo(TForm1& form, const QString& screen) {
    const qreal ratio = Screen(screen)->devicePixelRatio();
    // Put on the screen first: Qt maps a new position to device pixels by the ratio of the screen the
    // window is on, and from another ratio it would land elsewhere.
    form.windowHandle()->setScreen(Screen(screen));
    form.move(Screen(screen)->geometry().topLeft() + QPoint(120, 40));
    return QTest::qWaitFor(
        [&] { return form.screen() == Screen(screen) && form.Image1->pixmap().devicePixelRatio() == ratio; });
}

QImage StoredCard() {
    return QImage(QString::fromLatin1(assets::kCard.data(), int(assets::kCard.size())))
        .convertToFormat(QImage::Format_RGB32);
}

// The picture as the window draws it, in device pixels.
QImage Shown(const TForm1& form) {
    return form.Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The screens on which the window paints its card, one row each.
void AddScreensAboveRatioOne() {
    QTest::addColumn<QString>("screen");
    QTest::newRow("1.5x: 590x918, the last column half covered") << QStringLiteral("1.5x");
    QTest::newRow("2x: 786x1224") << QStringLiteral("2x");
}

// 'B' the frame's blue, 'W' white, '+' a pixel a line only partly covers; anything else (JPEG noise
// among it) is '?'.
QString Profile(const QImage& image, QPoint start, QPoint step, int length) {
    QString profile;
    for (int i = 0; i < length; ++i) {
        const QRgb pixel = image.pixel(start + i * step) | 0xff000000;
        profile += pixel == kBlue ? QLatin1Char('B') : pixel == kWhite ? QLatin1Char('W') : QLatin1Char('+');
    }
    return profile;
}

}  // namespace

class TestScale : public QObject {
    Q_OBJECT

private slots:
    void opensWithTheStoredCard();
    void cardPaintedAtTheScreensRatio_data();
    void cardPaintedAtTheScreensRatio();
    void frameLinesAtTheScreensRatio_data();
    void frameLinesAtTheScreensRatio();
    void framesStraightSidesAreEven_data();
    void framesStraightSidesAreEven();
    void cardFollowsTheWindowFromScreenToScreen();
};

void TestScale::opensWithTheStoredCard() {
    auto form = CreateWindow();
    QCOMPARE(form->screen(), Screen(QStringLiteral("1x")));
    QCOMPARE(form->pos(), QPoint(120, 40));
    QCOMPARE(form->Image1->pixmap().devicePixelRatio(), 1.0);
    QCOMPARE(Shown(*form), StoredCard());
    QCOMPARE(form->mask(), forms::RoundRectRegion(0, 0, 393, 612, 25, 25));
}

void TestScale::cardPaintedAtTheScreensRatio_data() { AddScreensAboveRatioOne(); }

// Drawn 1:1 in device pixels: neither the stored JPEG blown up nor the painted card scaled again.
void TestScale::cardPaintedAtTheScreensRatio() {
    QFETCH(QString, screen);
    auto form = CreateWindow();
    QVERIFY(MoveTo(*form, screen));
    const qreal ratio = Screen(screen)->devicePixelRatio();
    const QImage reference = assets::PaintCard(ratio).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(reference.size(), QSize(393, 612) * ratio);
    QCOMPARE(Shown(*form), reference);
    // In logical pixels the window and its outline stay what they were.
    QCOMPARE(form->size(), QSize(393, 612));
    QCOMPARE(form->Image1->size(), QSize(393, 612));
    QCOMPARE(form->mask(), forms::RoundRectRegion(0, 0, 393, 612, 25, 25));
}

// Walked from the picture's border inward, in device pixels. Each line is 3 of the card's pixels
// wide: 6 device pixels at 2x, and at 1.5x 4 whole ones and a half, the half falling on the inner
// side of every line on the left and on the outer side on the right, alike for both lines.
void TestScale::frameLinesAtTheScreensRatio_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QPoint>("start");  // in the card's own pixels
    QTest::addColumn<QPoint>("step");
    QTest::addColumn<QString>("expected");
    const struct {
        const char* screen;
        const char *left, *right, *top, *bottom;
    } kSides[] = {
        // Outer line, a gap of 1 (left) or 3 (right) card pixels, inner line; one line along the
        // top; at the bottom two lines 2.75 thick with a 1.25 gap.
        {"2x", "BBBBBBWWBBBBBBWWW", "BBBBBBWWWWWWBBBBBBWWW", "BBBBBBWWW", "BBBBB+WWBBBBB+WWW"},
        {"1.5x", "BBBB+WBBBB+WWW", "+BBBBWWWW+BBBBWWW", "BBBB+WWW", "BBBB+WBBBB+WWW"},
    };
    for (const auto& sides : kSides) {
        for (const int y : {60, 306, 550}) {
            QTest::addRow("%s left side at y=%d", sides.screen, y)
                << sides.screen << QPoint(0, y) << QPoint(1, 0) << sides.left;
            QTest::addRow("%s right side at y=%d", sides.screen, y)
                << sides.screen << QPoint(393, y) << QPoint(-1, 0) << sides.right;
        }
        for (const int x : {40, 196, 350}) {
            QTest::addRow("%s top side at x=%d", sides.screen, x)
                << sides.screen << QPoint(x, 0) << QPoint(0, 1) << sides.top;
            QTest::addRow("%s bottom side at x=%d", sides.screen, x)
                << sides.screen << QPoint(x, 612) << QPoint(0, -1) << sides.bottom;
        }
    }
}

void TestScale::frameLinesAtTheScreensRatio() {
    QFETCH(QString, screen);
    QFETCH(QPoint, start);
    QFETCH(QPoint, step);
    QFETCH(QString, expected);
    auto form = CreateWindow();
    QVERIFY(MoveTo(*form, screen));
    const QImage shown = Shown(*form);
    // A side at the far edge starts at the image's last device pixel.
    const qreal ratio = Screen(screen)->devicePixelRatio();
    QPoint from = (QPointF(start) * ratio).toPoint();
    if (start.x() == 393) from.setX(shown.width() - 1);
    if (start.y() == 612) from.setY(shown.height() - 1);
    QCOMPARE(Profile(shown, from, step, int(expected.size())), expected);
}

void TestScale::framesStraightSidesAreEven_data() { AddScreensAboveRatioOne(); }

// Along the straight part of each side every line of pixels across the frame is the same, as a
// painted frame is and a compressed one is not.
void TestScale::framesStraightSidesAreEven() {
    QFETCH(QString, screen);
    auto form = CreateWindow();
    QVERIFY(MoveTo(*form, screen));
    const QImage shown = Shown(*form);
    const qreal ratio = Screen(screen)->devicePixelRatio();
    const auto device = [ratio](int card) { return int(card * ratio); };
    const int band = device(16);
    const auto differing = [&](QPoint p, QPoint reference) {
        return QStringLiteral("%1,%2 differs from %3,%4")
            .arg(p.x())
            .arg(p.y())
            .arg(reference.x())
            .arg(reference.y());
    };
    for (int y = device(40); y < device(570); ++y) {
        for (const int x0 : {0, shown.width() - band}) {
            for (int x = x0; x < x0 + band; ++x) {
                if (shown.pixel(x, y) != shown.pixel(x, device(306)))
                    QFAIL(qPrintable(differing({x, y}, {x, device(306)})));
            }
        }
    }
    for (int x = device(40); x < device(350); ++x) {
        for (const int y0 : {0, shown.height() - band}) {
            for (int y = y0; y < y0 + band; ++y) {
                if (shown.pixel(x, y) != shown.pixel(device(196), y))
                    QFAIL(qPrintable(differing({x, y}, {device(196), y})));
            }
        }
    }
}

// Screen to screen and back: the card painted for each ratio in turn, and on a screen of ratio 1
// the stored JPEG again, not painted; a new screen of the same ratio leaves the card as it is.
void TestScale::cardFollowsTheWindowFromScreenToScreen() {
    auto form = CreateWindow();
    const qint64 stored = form->Image1->pixmap().cacheKey();
    for (const QString& screen : {QStringLiteral("2x"), QStringLiteral("1.5x"), QStringLiteral("1x")}) {
        QVERIFY2(MoveTo(*form, screen), qPrintable(screen));
        const qreal ratio = Screen(screen)->devicePixelRatio();
        QCOMPARE(Shown(*form),
                 ratio == 1 ? StoredCard() : assets::PaintCard(ratio).convertToFormat(QImage::Format_RGB32));
    }
    QCOMPARE(form->Image1->pixmap().cacheKey(), stored);
    QVERIFY(MoveTo(*form, QStringLiteral("1x again")));
    QTest::qWait(50);
    QCOMPARE(form->Image1->pixmap().cacheKey(), stored);
    QCOMPARE(form->mask(), forms::RoundRectRegion(0, 0, 393, 612, 25, 25));
}

int main(int argc, char** argv) {
    // Qt splits the platform's arguments at colons, so the file is named relative to the current
    // folder: a Windows path would start with its drive's.
    QTemporaryDir dir(QDir::current().filePath(QStringLiteral("tst_scale-XXXXXX")));
    QFile config(QDir::current().relativeFilePath(dir.filePath(QStringLiteral("screens.json"))));
    if (!dir.isValid() || !config.open(QIODevice::WriteOnly) || config.write(kScreens) < 0) {
        std::fprintf(stderr, "cannot write the offscreen platform's screens\n");
        return 1;
    }
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    qputenv("QT_SCREEN_SCALE_FACTORS", kRatios);
    forms::TApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TestScale test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scale.moc"

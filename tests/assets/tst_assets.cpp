// The pictures compiled into the program, read back from its resources: the window's card must be
// the small baseline JPEG it is meant to be and show the drawing it was painted from; the icon must
// be the 16-colour 32x32 one the desktop shows.

#include <QFile>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "Unit1/Unit1.h"
#include "Unit1/Unit1Layout.h"
#include "assets/Assets.h"

namespace {

constexpr QRgb kBackdrop = 0xfff0f4fa;  // 240,244,250
constexpr QRgb kBlue = 0xff558fd4;      // 85,143,212

// JPEG leaves a 3-pixel line's colour off by up to about 40 in a channel, more on its edges.
constexpr int kPixelTolerance = 48;
// Averaged over many pixels the error mostly cancels out, except that 2x2 pixels share one chroma
// sample, which pulls a thin line's colour toward the white beside it by up to about 20.
constexpr int kMeanTolerance = 8;
constexpr int kLineMeanTolerance = 24;

QString Text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), int(utf8.size())); }

// The card's resource path, found as the window finds it: in the stored layout's picture row.
QString CardPath() {
    for (const forms::ControlSpec<TForm1>& control : Form1Layout().Controls) {
        if (control.Name == "Image1") return Text(control.Picture);
    }
    return {};
}

bool Near(QRgb actual, QRgb expected, int tolerance) {
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

// 'B' frame blue, 'W' white (or nearly: JPEG tints a one-pixel gap with its neighbours' blue),
// '?' anything between.
char Classify(QRgb pixel) {
    if (Near(pixel, kBlue, kPixelTolerance)) return 'B';
    if (std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) >= 200) return 'W';
    return '?';
}

QRgb Mean(const QImage& image, const QList<QPoint>& points) {
    double r = 0, g = 0, b = 0;
    for (const QPoint& p : points) {
        const QRgb pixel = image.pixel(p);
        r += qRed(pixel);
        g += qGreen(pixel);
        b += qBlue(pixel);
    }
    const double n = double(points.size());
    return qRgb(int(std::lround(r / n)), int(std::lround(g / n)), int(std::lround(b / n)));
}

QString Describe(QRgb c) { return QStringLiteral("%1,%2,%3").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)); }

struct Jpeg {
    QList<int> frameMarkers;  // every start-of-frame marker, SOF0 being 0xC0
    int precision = 0, width = 0, height = 0;
    QList<int> sampling;  // per component: horizontal factor * 16 + vertical factor
    bool jfif = false;
    int jfifMajor = 0, jfifMinor = 0;
    QString error;
};

// Walks the marker segments up to the start of the scan.
Jpeg ReadMarkers(const QByteArray& data) {
    Jpeg jpeg;
    auto byte = [&](int i) { return i < data.size() ? int(uchar(data[i])) : -1; };
    if (byte(0) != 0xFF || byte(1) != 0xD8) {
        jpeg.error = QStringLiteral("no start-of-image marker");
        return jpeg;
    }
    int at = 2;
    while (at + 4 <= data.size()) {
        if (byte(at) != 0xFF) {
            jpeg.error = QStringLiteral("no marker at offset %1").arg(at);
            return jpeg;
        }
        const int marker = byte(at + 1);
        const int length = byte(at + 2) * 256 + byte(at + 3);
        const int body = at + 4;
        if (length < 2 || at + 2 + length > data.size()) {
            jpeg.error = QStringLiteral("segment %1 runs past the end").arg(marker, 0, 16);
            return jpeg;
        }
        if (marker == 0xDA) return jpeg;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            jpeg.frameMarkers << marker;
            jpeg.precision = byte(body);
            jpeg.height = byte(body + 1) * 256 + byte(body + 2);
            jpeg.width = byte(body + 3) * 256 + byte(body + 4);
            const int components = byte(body + 5);
            for (int c = 0; c < components; ++c) jpeg.sampling << byte(body + 6 + 3 * c + 1);
        } else if (marker == 0xE0 && data.mid(body, 5) == QByteArray("JFIF", 5)) {
            jpeg.jfif = true;
            jpeg.jfifMajor = byte(body + 5);
            jpeg.jfifMinor = byte(body + 6);
        }
        at += 2 + length;
    }
    jpeg.error = QStringLiteral("no start-of-scan marker");
    return jpeg;
}

}  // namespace

class AssetsTest : public QObject {
    Q_OBJECT

    QImage card_;

private slots:
    void initTestCase();
    void cardIsSmallBaselineJpeg();
    void frameProfiles_data();
    void frameProfiles();
    void frameLineColour_data();
    void frameLineColour();
    void cornerWedges_data();
    void cornerWedges();
    void cornerBands_data();
    void cornerBands();
    void insideIsPlainWhite();
    void iconHasSixteenColours();
};

void AssetsTest::initTestCase() {
    QVERIFY2(CardPath().startsWith(QLatin1String(":/")), qPrintable("not a resource: " + CardPath()));
    QVERIFY(card_.load(CardPath()));
    QCOMPARE(card_.size(), QSize(393, 612));
}

void AssetsTest::cardIsSmallBaselineJpeg() {
    QFile file(CardPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    // About 9.5 KB: enough for clean lines, small enough to sit in the executable.
    QVERIFY2(data.size() >= 8500 && data.size() <= 10500, qPrintable(QString::number(data.size())));

    const Jpeg jpeg = ReadMarkers(data);
    QVERIFY2(jpeg.error.isEmpty(), qPrintable(jpeg.error));
    QVERIFY(jpeg.jfif);
    QCOMPARE(jpeg.jfifMajor, 1);
    QCOMPARE(jpeg.jfifMinor, 1);
    QCOMPARE(jpeg.frameMarkers, QList<int>{0xC0});
    QCOMPARE(jpeg.precision, 8);
    QCOMPARE(jpeg.width, 393);
    QCOMPARE(jpeg.height, 612);
    // 4:2:0: luma sampled 2x2, both chroma components 1x1.
    QCOMPARE(jpeg.sampling, (QList<int>{0x22, 0x11, 0x11}));
}

// Classes of consecutive pixels walked from a point on the picture's border inward; '.' marks a
// pixel the line only partly covers (the bottom sides are 2.75 pixels thick).
void AssetsTest::frameProfiles_data() {
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("step");
    QTest::addColumn<QString>("expected");

    // Outer line, a 1-pixel gap, inner line.
    const QString left = QStringLiteral("BBBWBBBWWWWWW");
    // Outer line, a 3-pixel gap, inner line.
    const QString right = QStringLiteral("BBBWWWBBBWWWWWW");
    // Both lines share the top edge: one line only.
    const QString top = QStringLiteral("BBBWWWWWWWWWWWW");
    // Outer line over rows 609.25-612, a gap, inner line over rows 605.25-608.
    const QString bottom = QStringLiteral("BB.WBB.WWWWWW");
    for (const int y : {60, 306, 550}) {
        QTest::addRow("left side at y=%d", y) << QPoint(0, y) << QPoint(1, 0) << left;
        QTest::addRow("right side at y=%d", y) << QPoint(392, y) << QPoint(-1, 0) << right;
    }
    for (const int x : {40, 196, 350}) {
        QTest::addRow("top side at x=%d", x) << QPoint(x, 0) << QPoint(0, 1) << top;
        QTest::addRow("bottom side at x=%d", x) << QPoint(x, 611) << QPoint(0, -1) << bottom;
    }
}

void AssetsTest::frameProfiles() {
    QFETCH(QPoint, start);
    QFETCH(QPoint, step);
    QFETCH(QString, expected);
    QString actual;
    QString colours;
    for (int i = 0; i < expected.size(); ++i) {
        const QRgb pixel = card_.pixel(start + i * step);
        actual += expected[i] == QLatin1Char('.') ? QLatin1Char('.') : QLatin1Char(Classify(pixel));
        colours += QLatin1Char(' ') + Describe(pixel);
    }
    QVERIFY2(actual == expected, qPrintable(actual + colours));
}

void AssetsTest::frameLineColour_data() {
    QTest::addColumn<QRect>("area");
    QTest::addRow("outer line, left side") << QRect(1, 40, 1, 530);
    QTest::addRow("inner line, left side") << QRect(5, 40, 1, 530);
    QTest::addRow("inner line, right side") << QRect(385, 40, 1, 530);
    QTest::addRow("outer line, right side") << QRect(391, 40, 1, 530);
    QTest::addRow("shared top line") << QRect(40, 1, 310, 1);
    QTest::addRow("inner line, bottom side") << QRect(40, 606, 310, 2);
    QTest::addRow("outer line, bottom side") << QRect(40, 610, 310, 2);
}

void AssetsTest::frameLineColour() {
    QFETCH(QRect, area);
    QList<QPoint> points;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) points << QPoint(x, y);
    }
    const QRgb mean = Mean(card_, points);
    QVERIFY2(Near(mean, kBlue, kLineMeanTolerance), qPrintable(Describe(mean)));
}

// Outside the outer line's rounded corners the light blue-grey of the whole area shows: the window's
// own outline is rounder still, so part of it stays visible.
void AssetsTest::cornerWedges_data() {
    QTest::addColumn<QPoint>("corner");  // the picture's corner pixel
    QTest::addColumn<double>("radius");
    QTest::addRow("top-left, radius 17") << QPoint(0, 0) << 17.0;
    QTest::addRow("top-right, radius 17") << QPoint(392, 0) << 17.0;
    QTest::addRow("bottom-right, radius 16.5") << QPoint(392, 611) << 16.5;
    QTest::addRow("bottom-left, radius 22") << QPoint(0, 611) << 22.0;
}

void AssetsTest::cornerWedges() {
    QFETCH(QPoint, corner);
    QFETCH(double, radius);
    const int sx = corner.x() == 0 ? 1 : -1;
    const int sy = corner.y() == 0 ? 1 : -1;
    // Pixels whose every point lies more than a pixel beyond the arc.
    QList<QPoint> wedge;
    const int side = int(radius);
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            const double dx = radius - (i + 1), dy = radius - (j + 1);
            if (std::hypot(dx, dy) > radius + 1) wedge << corner + QPoint(sx * i, sy * j);
        }
    }
    QVERIFY(wedge.size() >= 10);
    const QRgb mean = Mean(card_, wedge);
    QVERIFY2(Near(mean, kBackdrop, kMeanTolerance), qPrintable(Describe(mean)));
    QVERIFY2(qRed(mean) < 250, "white, not the light blue-grey");
}

// The two lines are one band where they meet at the bottom-left corner; at the bottom-right the
// 3-pixel gap keeps them apart.
void AssetsTest::cornerBands_data() {
    QTest::addColumn<QPoint>("corner");
    QTest::addColumn<QPoint>("step");
    QTest::addColumn<int>("bands");
    QTest::addRow("bottom-left: one merged band") << QPoint(0, 611) << QPoint(1, -1) << 1;
    QTest::addRow("bottom-right: two lines") << QPoint(392, 611) << QPoint(-1, -1) << 2;
}

void AssetsTest::cornerBands() {
    QFETCH(QPoint, corner);
    QFETCH(QPoint, step);
    QFETCH(int, bands);
    QString walk;
    for (int i = 0; i < 18; ++i) walk += QLatin1Char(Classify(card_.pixel(corner + i * step)));
    QVERIFY2(walk.startsWith(QLatin1Char('W')) && walk.endsWith(QLatin1Char('W')), qPrintable(walk));
    // A band is whatever lies between white pixels, as long as some of it is frame blue.
    const QStringList parts = walk.split(QLatin1Char('W'), Qt::SkipEmptyParts);
    const auto counted = std::count_if(parts.begin(), parts.end(),
                                       [](const QString& part) { return part.contains(QLatin1Char('B')); });
    QVERIFY2(counted == bands, qPrintable(walk));
}

// No text, marks, gradients or shadows: away from the frame (and the 16-pixel blocks it shares
// with the compressed inside) every pixel is white.
void AssetsTest::insideIsPlainWhite() {
    const QRect inside(20, 20, 353, 568);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = card_.pixel(x, y);
            if (!Near(pixel, qRgb(255, 255, 255), 4)) {
                QFAIL(qPrintable(QStringLiteral("%1,%2 is %3").arg(x).arg(y).arg(Describe(pixel))));
            }
        }
    }
}

void AssetsTest::iconHasSixteenColours() {
    QImage icon(Text(assets::kIcon));
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(icon.format(), QImage::Format_Indexed8);
    QVERIFY2(icon.colorCount() <= 16, qPrintable(QString::number(icon.colorCount())));
    // A card with rounded corners: the corners clear, the middle opaque.
    for (const QPoint p : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
        QCOMPARE(qAlpha(icon.pixel(p)), 0);
    QCOMPARE(qAlpha(icon.pixel(16, 16)), 255);
}

QTEST_GUILESS_MAIN(AssetsTest)
#include "tst_assets.moc"

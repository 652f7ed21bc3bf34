// The icon theme's copies of the icon, as committed: each PNG is the drawing at its size on a
// transparent square, and the SVG is the same drawing, so the desktop shows one icon at every size.

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>
#include <algorithm>
#include <cstdlib>

namespace {

QString IconFile(const QString& name) { return QStringLiteral(UMN_ICONS_DIR "/") + name; }

QImage RenderSvg(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer svg(IconFile(QStringLiteral("scalable.svg")));
    if (!svg.isValid()) return {};
    QPainter painter(&image);
    svg.render(&painter);
    return image;
}

struct Difference {
    double mean = 0;  // over every channel of every pixel
    int most = 0;
};

// Channel by channel, colours premultiplied so that a clear pixel's colour does not count.
Difference Compare(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Difference d;
    long total = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            for (const int delta :
                 {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q), qAlpha(p) - qAlpha(q)}) {
                total += std::abs(delta);
                d.most = std::max(d.most, std::abs(delta));
            }
        }
    }
    d.mean = double(total) / (4.0 * x.width() * x.height());
    return d;
}

}  // namespace

class IconsTest : public QObject {
    Q_OBJECT

private slots:
    void pngIsTheSvgAtItsSize_data();
    void pngIsTheSvgAtItsSize();
    void windowsIconIsTheEmbeddedOne();
};

void IconsTest::pngIsTheSvgAtItsSize_data() {
    QTest::addColumn<int>("side");
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) QTest::addRow("%d px", side) << side;
}

void IconsTest::pngIsTheSvgAtItsSize() {
    QFETCH(int, side);
    const QImage png(IconFile(QStringLiteral("%1.png").arg(side)));
    QVERIFY2(!png.isNull(), "missing or unreadable");
    QCOMPARE(png.size(), QSize(side, side));
    QVERIFY(png.hasAlphaChannel());
    // A card with rounded corners on a clear square.
    for (const QPoint p :
         {QPoint(0, 0), QPoint(side - 1, 0), QPoint(0, side - 1), QPoint(side - 1, side - 1)})
        QVERIFY2(qAlpha(png.pixel(p)) < 64,
                 qPrintable(QStringLiteral("corner alpha %1").arg(qAlpha(png.pixel(p)))));
    QCOMPARE(qAlpha(png.pixel(side / 2, side / 2)), 255);

    const QImage svg = RenderSvg(side);
    QVERIFY2(!svg.isNull(), "scalable.svg does not load");
    // Both come from the same strokes through the same rasteriser; what is allowed is rounding on
    // anti-aliased edges, far below a lost fill rule (a mean of 48) or square line ends (a pixel
    // off by more than 100).
    const Difference d = Compare(png, svg);
    QVERIFY2(d.mean <= 0.5 && d.most <= 32,
             qPrintable(QStringLiteral("mean %1, most %2").arg(d.mean).arg(d.most)));
}

// The executable's icon on Windows: the embedded 16-colour icon, pixel for pixel, as one 32x32
// image of 4 bits per pixel, where a pixel is shown or masked out, never half transparent.
void IconsTest::windowsIconIsTheEmbeddedOne() {
    QFile file(QStringLiteral(UMN_ASSETS_DIR "/umnozhenie.ico"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray ico = file.readAll();
    auto u16 = [&ico](int at) { return quint8(ico[at]) | quint8(ico[at + 1]) << 8; };
    QCOMPARE(ico.size(), 6 + 16 + 40 + 16 * 4 + 32 * 16 + 32 * 4);
    QCOMPARE(u16(2), 1);  // an icon, not a cursor
    QCOMPARE(u16(4), 1);  // one image
    QCOMPARE(quint8(ico[6]), quint8(32));
    QCOMPARE(quint8(ico[7]), quint8(32));
    QCOMPARE(quint8(ico[8]), quint8(16));  // colours
    QCOMPARE(u16(12), 4);                  // bits per pixel
    QCOMPARE(u16(22 + 14), 4);

    const QImage embedded(QStringLiteral(UMN_ASSETS_DIR "/umnozhenie.png"));
    const QImage read = QImage::fromData(ico, "ico");
    QVERIFY2(!read.isNull(), "Qt's ICO reader cannot read it");
    QCOMPARE(read.size(), QSize(32, 32));
    int masked = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb want = embedded.pixel(x, y);
            const QRgb got = read.pixel(x, y);
            const QString where = QStringLiteral("at %1,%2").arg(x).arg(y);
            if (qAlpha(want) < 128) {
                QVERIFY2(qAlpha(got) == 0, qPrintable(where));
                ++masked;
            } else {
                QVERIFY2(got == (want | 0xff000000u), qPrintable(where));
            }
        }
    }
    QVERIFY(masked > 0);  // the corners
}

QTEST_GUILESS_MAIN(IconsTest)
#include "tst_icons.moc"

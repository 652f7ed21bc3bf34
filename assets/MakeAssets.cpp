// Paints the pictures the program embeds, the window's background card and the application icon,
// and the icon at the sizes the desktop's icon theme asks for.
// The build compiles this tool but never runs it; the committed files are what the program ships.
// Usage: umn_make_assets CARD.jpg ICON.png [JPEG-QUALITY]
//        umn_make_assets --icons FOLDER
//        umn_make_assets --ico ICON.ico

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>

#include "assets/CardPainter.h"

namespace {

// The quality that brings the card to about 9.5 KB with libjpeg-turbo's standard tables.
constexpr int kCardQuality = 65;

using assets::FrameLine;
using assets::kFrameBlue;
using assets::PaintCard;
using assets::RoundedBox;

QColor Mix(const QColor& a, const QColor& b, double share) {
    auto channel = [share](int x, int y) { return int(x + (y - x) * share + 0.5); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()),
                  channel(a.alpha(), b.alpha()));
}

// Transparent, the card's white and blue, the digits' navy and the sign's red, and the blends their
// anti-aliased edges need: sixteen colours in all.
QVector<QRgb> IconPalette() {
    const QColor navy(25, 45, 95);
    const QColor red(200, 30, 30);
    const QColor clear(kFrameBlue.red(), kFrameBlue.green(), kFrameBlue.blue(), 0);
    QVector<QRgb> palette{qRgba(0, 0, 0, 0), qRgb(255, 255, 255), kFrameBlue.rgba(), navy.rgba(), red.rgba()};
    for (const double share : {0.25, 0.5, 0.75}) {
        palette << Mix(Qt::white, kFrameBlue, share).rgba() << Mix(Qt::white, navy, share).rgba()
                << Mix(Qt::white, red, share).rgba();
    }
    palette << Mix(clear, kFrameBlue, 0.5).rgba() << Mix(Qt::white, navy, 0.9).rgba();
    return palette;
}

// Nearest by premultiplied RGBA, so every fully transparent shade lands on the transparent entry.
int Nearest(const QVector<QRgb>& palette, QRgb pixel) {
    const QRgb p = qPremultiply(pixel);
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < palette.size(); ++i) {
        const QRgb c = qPremultiply(palette[i]);
        const int dr = qRed(p) - qRed(c), dg = qGreen(p) - qGreen(c), db = qBlue(p) - qBlue(c);
        const int da = qAlpha(p) - qAlpha(c);
        const int distance = dr * dr + dg * dg + db * db + da * da;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// The icon is drawn on the 32-unit square of the embedded icon; every other size scales the strokes.
constexpr int kIconUnits = 32;
// The sizes the hicolor theme has folders for, from menus and panels up to software centres.
constexpr std::array kThemeIconSizes{16, 22, 24, 32, 48, 64, 128, 256};

// A white card in the window's blue frame with a red multiplication sign over "0,5" in navy, drawn
// as strokes rather than with a font so it comes out the same on every machine.
void DrawIcon(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(0, 0, kIconUnits, kIconUnits);
    painter.fillPath(RoundedBox(card, {6, 6, 6, 6}), Qt::white);
    painter.fillPath(FrameLine(card, {6, 6, 6, 6}, 2, 2), kFrameBlue);

    QPen sign(QColor(200, 30, 30), 2.6, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(sign);
    painter.drawLine(QPointF(11.5, 5.5), QPointF(20.5, 14.5));
    painter.drawLine(QPointF(20.5, 5.5), QPointF(11.5, 14.5));

    QPen digits(QColor(25, 45, 95), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(digits);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(5, 17.5, 6, 9.5));
    QPainterPath five;
    five.moveTo(26.5, 17.5);
    five.lineTo(21.5, 17.5);
    five.lineTo(21, 21.5);
    five.cubicTo(23.5, 20.2, 27, 21, 27, 24.2);
    five.cubicTo(27, 27.6, 22.8, 28.2, 20.5, 26.6);
    painter.drawPath(five);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(25, 45, 95));
    painter.drawEllipse(QPointF(15.8, 26.2), 1.4, 1.4);
    painter.setPen(digits);
    painter.drawLine(QPointF(16.4, 26.8), QPointF(14.8, 29.4));
}

// The drawing in full colour on a transparent square of that many pixels.
QImage PaintIcon(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        // At the drawing's own size the transform stays the identity, which keeps the embedded
        // icon's pixels exactly as they were first painted.
        if (side != kIconUnits) painter.scale(double(side) / kIconUnits, double(side) / kIconUnits);
        DrawIcon(painter);
    }
    return image;
}

// The embedded icon: the drawing at its own size, every pixel mapped to the nearest palette colour.
QImage PaintPaletteIcon() {
    const QImage image = PaintIcon(kIconUnits);
    const QVector<QRgb> palette = IconPalette();
    QImage indexed(image.size(), QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            indexed.setPixel(x, y, uint(Nearest(palette, image.pixel(x, y))));
    }
    return indexed;
}

// The same strokes as vector paths, for desktops that draw the icon at any size.
bool SaveSvg(const QString& path) {
    QBuffer svg;
    QSvgGenerator generator;
    generator.setOutputDevice(&svg);
    generator.setTitle(QStringLiteral("Умножение десятичных дробей"));
    generator.setDescription(QStringLiteral("Application icon"));
    // 32 pixels at 96 per inch, the size the drawing was made for.
    generator.setResolution(96);
    generator.setSize(QSize(kIconUnits, kIconUnits));
    generator.setViewBox(QRect(0, 0, kIconUnits, kIconUnits));
    QPainter painter;
    if (painter.begin(&generator)) {
        DrawIcon(painter);
        // One space before the version, as Qt 6.8 writes the header; Qt 6.4 writes two.
        QFile file(path);
        if (painter.end() && file.open(QIODevice::WriteOnly) &&
            file.write(QByteArray(svg.data()).replace("\"  version=", "\" version=")) >= 0 && file.flush())
            return true;
    }
    std::fprintf(stderr, "umn_make_assets: %s: cannot write the SVG\n", qPrintable(path));
    return false;
}

bool Save(const QImage& image, const QString& path, const char* format, int quality) {
    QImageWriter writer(path, format);
    writer.setQuality(quality);
    if (writer.write(image)) return true;
    std::fprintf(stderr, "umn_make_assets: %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
    return false;
}

// The embedded icon as Windows keeps an executable's icon: one 32x32 image of 4 bits per pixel
// (the sixteen palette colours) with a 1-bit transparency mask. Written by hand because Qt's own
// ICO writer keeps neither the palette nor the depth.
QByteArray IcoFile(const QImage& indexed) {
    const int side = indexed.width();
    const QVector<QRgb> palette = indexed.colorTable();
    const int colourBytes = side / 2;              // two pixels to a byte; 32 pixels need no padding
    const int maskBytes = ((side + 31) / 32) * 4;  // rows padded to whole 32-bit words
    const std::uint32_t imageSize = std::uint32_t(40 + 16 * 4 + (colourBytes + maskBytes) * side);
    QByteArray out;
    auto u8 = [&out](unsigned v) { out.append(char(v & 0xff)); };
    auto u16 = [&u8](unsigned v) {
        u8(v);
        u8(v >> 8);
    };
    auto u32 = [&u16](std::uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    const auto bytes = [&](std::initializer_list<unsigned> values) {
        for (const unsigned v : values) u8(v);
    };
    const auto words = [&](std::initializer_list<std::uint32_t> values) {
        for (const std::uint32_t v : values) u32(v);
    };
    // The icon directory: reserved, an icon (not a cursor), one image.
    u16(0);
    u16(1);
    u16(1);
    // Its one entry: width, height, colours, reserved, planes, bits per pixel, size, offset.
    bytes({unsigned(side), unsigned(side), 16, 0});
    u16(1);
    u16(4);
    words({imageSize, 6 + 16});
    // The image's bitmap header: its height counts the mask too; uncompressed, sixteen colours.
    words({40, std::uint32_t(side), std::uint32_t(2 * side)});
    u16(1);
    u16(4);
    words({0, std::uint32_t((colourBytes + maskBytes) * side), 0, 0, 16, 0});
    for (int i = 0; i < 16; ++i) {
        const QRgb c = i < palette.size() ? palette[i] : 0;
        bytes({unsigned(qBlue(c)), unsigned(qGreen(c)), unsigned(qRed(c)), 0});
    }
    // A pixel is either shown or, where it is more than half transparent, left out by the mask.
    auto clear = [&](int x, int y) { return qAlpha(palette[indexed.pixelIndex(x, y)]) < 128; };
    for (int y = side - 1; y >= 0; --y) {  // bottom row first
        for (int x = 0; x < side; x += 2) {
            const unsigned left = clear(x, y) ? 0 : unsigned(indexed.pixelIndex(x, y));
            const unsigned right = clear(x + 1, y) ? 0 : unsigned(indexed.pixelIndex(x + 1, y));
            u8(left << 4 | right);
        }
    }
    for (int y = side - 1; y >= 0; --y) {
        for (int byte = 0; byte < maskBytes; ++byte) {
            unsigned bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = byte * 8 + bit;
                if (x < side && clear(x, y)) bits |= 0x80u >> bit;
            }
            u8(bits);
        }
    }
    return out;
}

bool SaveIco(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(IcoFile(PaintPaletteIcon())) >= 0 && file.flush())
        return true;
    std::fprintf(stderr, "umn_make_assets: %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
    return false;
}

// The desktop's icon theme: one PNG for each size it looks for, and the SVG.
bool SaveThemeIcons(const QString& folder) {
    for (const int side : kThemeIconSizes) {
        if (!Save(PaintIcon(side), QStringLiteral("%1/%2.png").arg(folder).arg(side), "png", -1))
            return false;
    }
    return SaveSvg(folder + QStringLiteral("/scalable.svg"));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--icons")) return SaveThemeIcons(args[2]) ? 0 : 1;
    if (args.size() == 3 && args[1] == QLatin1String("--ico")) return SaveIco(args[2]) ? 0 : 1;
    if (args.size() < 3 || args.size() > 4) {
        std::fprintf(stderr,
                     "usage: umn_make_assets CARD.jpg ICON.png [JPEG-QUALITY]\n"
                     "       umn_make_assets --icons FOLDER\n"
                     "       umn_make_assets --ico ICON.ico\n");
        return 2;
    }
    const int quality = args.size() == 4 ? args[3].toInt() : kCardQuality;
    if (!Save(PaintCard(), args[1], "jpeg", quality)) return 1;
    if (!Save(PaintPaletteIcon(), args[2], "png", -1)) return 1;
    return 0;
}

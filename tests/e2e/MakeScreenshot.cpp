// Makes the README's picture of the trainer: its window on a private X server with the problem
// 13,57 . 3 =, the answer 40,71 typed on its keypad through real pointer input, and the verdict.
// The problem is scripted so the picture only changes when the window's look does.
// Usage: umn_screenshot OUT.png
#include <QImage>
#include <QRegion>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "ScriptedRandom.h"
#include "Unit1/Unit1.h"
#include "WindowSession.h"
#include "XSession.h"

namespace {

// Whole part 13, hundredths 57, factor 2 + 1, the decimal first.
const std::vector<int> kDraws{13, 57, 2, 0};
const QString kAnswer = QStringLiteral("40,71");
const QRgb kGreen = qRgb(0, 128, 0);
// Out of the window, so no button is drawn hovered.
constexpr QPoint kParking{1000, 740};

// Whatever lies outside the window's rounded outline is the server's background, not the window.
QImage Transparent(const QImage& shot, const QRegion& outline) {
    QImage picture = shot.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (!outline.contains(QPoint(x, y))) picture.setPixel(x, y, qRgba(0, 0, 0, 0));
        }
    }
    return picture;
}

// Empty once the picture is written; otherwise what went wrong.
QString MakePicture(e2e::XSession& x, const QString& path) {
    if (!e2e::WaitUntil([] { return Form1->isVisible(); }) ||
        !e2e::WaitUntil([&] { return !x.Geometry(Form1->winId()).isNull(); })) {
        return QStringLiteral("the window did not come up on the server");
    }
    const QRect window = x.Geometry(Form1->winId());
    if (!e2e::TypeAnswer(x, window.topLeft(), kAnswer)) return QStringLiteral("typing the answer failed");
    if (!e2e::ClickButton(x, window.topLeft(), *Form1->SpeedButton1))
        return QStringLiteral("the click on Проверка failed");
    x.MovePointer(kParking);

    // The verdict on screen and nothing left to repaint: two grabs in a row alike.
    QImage shot, previous;
    const bool settled = e2e::WaitUntil([&] {
        previous = std::exchange(shot, x.Grab(window));
        return e2e::CountPixels(shot, kGreen) > 0 && shot == previous;
    });
    if (!settled) return QStringLiteral("no green verdict on screen");
    if (!Transparent(shot, Form1->mask()).save(path)) return QStringLiteral("cannot write ") + path;
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: umn_screenshot OUT.png\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const auto run = [&](e2e::XSession& x) {
        const QString fault = MakePicture(x, path);
        if (fault.isEmpty()) return 0;
        std::fprintf(stderr, "umn_screenshot: %s\n", qPrintable(fault));
        return 1;
    };
    return e2e::RunWithWindow(argc, argv, run, std::make_unique<ScriptedRandom>(kDraws));
}

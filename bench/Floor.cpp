// The floor for the trainer's start-up: the same window made the plainest way Qt Widgets offers,
// so the difference between the two is what the trainer's own layers cost.
//   --first-frame   end right after the window's first frame (for counting instructions)

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRegion>
#include <QWidget>
#include <cstring>

#include "FirstFrame.h"

namespace {

QFont Font(const char* family, int px, bool bold = false) {
    QFont font(QString::fromLatin1(family));
    // Pixels rather than points, so the text keeps its proportion to the pixel coordinates
    // whatever the screen's DPI.
    font.setPixelSize(px);
    font.setBold(bold);
    return font;
}

QRegion RoundedRect(int width, int height, int corner) {
    // corner is the diameter of the corner circles and r half of it, rounded down. For 393 by 612
    // with 25, r is 12: an upright band 369 wide and a level band 588 high form a cross, and four
    // circles 25 across round off its corners.
    const int r = corner / 2;
    QRegion region(r, 0, width - 2 * r, height);
    region += QRegion(0, r, width, height - 2 * r);
    region += QRegion(0, 0, corner, corner, QRegion::Ellipse);
    region += QRegion(width - corner, 0, corner, corner, QRegion::Ellipse);
    region += QRegion(0, height - corner, corner, corner, QRegion::Ellipse);
    region += QRegion(width - corner, height - corner, corner, corner, QRegion::Ellipse);
    return region;
}

// A label that takes the size of its text, or with a size given keeps that one and is never measured.
QLabel* Label(QWidget* parent, const char* text, int x, int y, const QFont& font, QSize fixed = {}) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setFont(font);
    label->move(x, y);
    // An omitted size is a default QSize, -1 by -1 and so invalid, which selects the measuring
    // branch.
    if (fixed.isValid()) {
        label->setFixedSize(fixed);
    } else {
        label->adjustSize();
    }
    return label;
}

void Button(QWidget* parent, const char* text, int x, int y, int width, const QFont& font) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(font);
    button->setGeometry(x, y, width, 33);
}

}  // namespace

int main(int argc, char** argv) {
    // Read before QApplication is built, because its constructor may take options it knows out of
    // argv and shift the rest.
    const bool firstFrame = argc >= 2 && std::strcmp(argv[1], "--first-frame") == 0;
    QApplication application(argc, argv);

    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setFixedSize(393, 612);
    window.move(120, 40);
    window.setMask(RoundedRect(393, 612, 25));

    // Made before the other children, so it lies at the bottom and they are drawn over it.
    auto* background = new QLabel(&window);
    background->setPixmap(QPixmap(QStringLiteral(":/floor/card.jpg")));
    background->setGeometry(0, 0, 393, 612);

    const QFont problem = Font("Liberation Serif", 37);
    const QFont command = Font("Liberation Sans", 19);
    const QFont digit = Font("Liberation Sans", 24);
    Label(&window, "13,57", 20, 125, problem);
    Label(&window, "3 =", 140, 125, problem);
    Label(&window, "", 256, 125, problem);
    Label(&window, ".", 168, 98, Font("Liberation Serif", 56));
    Label(&window, "", 128, 188, Font("Liberation Sans", 27), QSize(137, 36));
    Label(&window, "выбор ответа", 18, 352, digit);
    Label(&window, "на натуральное число", 200, 56, Font("Carlito", 19));
    QLabel* title = Label(&window, "Умножение десятичных дробей", 6, 25, digit, QSize(378, 27));
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Without this the label would not fill its own background, and the gray Window colour set
    // below would not show.
    title->setAutoFillBackground(true);
    QPalette palette = title->palette();
    palette.setColor(QPalette::Window, Qt::gray);
    palette.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(palette);

    Button(&window, "Далее", 264, 192, 113, command);
    Button(&window, "Проверка", 16, 192, 113, command);
    Button(&window, "Выход", 264, 512, 113, command);
    const char* digits[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0"};
    // Three to a row: i = 4 is "5" in column 1, row 1, so at 88, 432; i = 9 is "0" in column 0,
    // row 3, at 16, 512, and the comma and BSpase buttons below take the other two columns of that
    // row.
    for (int i = 0; i < 10; ++i) Button(&window, digits[i], 16 + 72 * (i % 3), 392 + 40 * (i / 3), 66, digit);
    Button(&window, ",", 88, 512, 66, Font("Liberation Sans", 19, true));
    Button(&window, "BSpase", 160, 512, 66, Font("Liberation Sans", 16));

    window.show();
    // With the flag, exec never returns: ExitNow ends the process from inside the event loop.
    if (firstFrame) bench::AfterFirstFrame(window, bench::ExitNow);
    return application.exec();
}

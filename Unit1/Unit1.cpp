#include "Unit1/Unit1.h"

#include <QDesktopServices>
#include <QUrl>
#include <utility>

#include "Unit1/Unit1Layout.h"
#include "assets/CardPainter.h"
#include "exercise/Spoken.h"
#include "forms/Application.h"
#include "forms/Geometry.h"
#include "x11/Shape.h"

TForm1* Form1 = nullptr;

namespace {

// The program's home page: a fixed address, nothing from outside goes into it. The reserved
// .example domain stands in until the project has a public page of its own.
constexpr char kHomePage[] = "https://umnozhenie.example/";

}  // namespace

TForm1::TForm1(std::unique_ptr<exercise::RandomSource> random)
    : random_(random ? std::move(random) : std::make_unique<exercise::ClockRandom>()) {
    forms::Load(*this, Form1Layout());
    // The window is named by its heading; its title is the application's, for the taskbar.
    setAccessibleName(Label1->Caption() + QLatin1Char(' ') + Label2->Caption());
}

void TForm1::FormCreate() {
    // Borderless already, as the layout has it.
    setWindowFlag(Qt::FramelessWindowHint);
    // Decided once, before anything creates the native window, whose visual it chooses.
    transparentCorners_ = x11::CompositingManagerRuns();
    if (transparentCorners_) setAttribute(Qt::WA_TranslucentBackground);
    WindowManagerRuns = x11::WindowManagerRuns;
    // Left 120, top 40, unless the window would then reach past the screen's right or bottom edge.
    // Set before the outline, which creates the native window at a ratio other than 1: weston
    // places a window from where it was created.
    const QPoint place = forms::FitOnScreen({120, 40}, size());
    // Top first, then left, as two moves: the order in which the creation handler places the window.
    move(x(), place.y());
    move(place.x(), y());
    storedCard_ = Image1->pixmap();
    if (storedCard_.isNull()) {
        // Qt reads JPEG through a plugin, which an installation may lack; the card's own drawing
        // then stands in for it, at the size the layout gave the picture from its file.
        forms::Report(QStringLiteral(
            "Qt не читает картинки JPEG (нет модуля qjpeg): карточка окна нарисована заново."));
        storedCard_ = QPixmap::fromImage(assets::PaintCard(1));
        Image1->setPixmap(storedCard_);
        Image1->resize(assets::kCardSize);
    }
    FollowDevicePixelRatio();
    OnDevicePixelRatioChange = [this] { FollowDevicePixelRatio(); };
    random_->SeedFromClock();
    L_pr1->SetCaption({});
    L_pr2->SetCaption({});
    L_otv->SetCaption({});
    L_ver->SetCaption({});
    // No double buffering to turn on: Qt composes every repaint off screen and copies it at once.
    Sbtn_dal->click();
}

void TForm1::FollowDevicePixelRatio() {
    const qreal ratio = devicePixelRatioF();
    const QSize device = size() * ratio;  // rounded as Qt rounds the window's own size
    const QRegion deviceOutline =
        forms::RoundRectRegion(0, 0, device.width(), device.height(), 25 * ratio, 25 * ratio);
    // One pixel of the window is not one of the screen: the stored card would come out blown up,
    // with its JPEG noise and uneven lines, and the outline in steps of several pixels.
    QPixmap card = ratio == 1 ? storedCard_ : QPixmap::fromImage(assets::PaintCard(ratio));
    if (transparentCorners_) card = QPixmap::fromImage(forms::CutOut(card.toImage(), deviceOutline));
    if (Image1->pixmap().cacheKey() != card.cacheKey()) Image1->setPixmap(card);
    if (ratio != 1 && x11::SetDeviceShape(*this, deviceOutline)) return;
    // Set anew, since Qt scales a mask to the window's ratio only when it is set.
    clearMask();
    setMask(forms::RoundRectRegion(0, 0, width(), height(), 25, 25));
}

void TForm1::Shape6MouseDown() { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kHomePage))); }

forms::TLabel& TForm1::Label(exercise::Field field) const {
    switch (field) {
        case exercise::Field::L_pr1:
            return *L_pr1;
        case exercise::Field::Lbl_z:
            return *Lbl_z;
        case exercise::Field::L_pr2:
            return *L_pr2;
        case exercise::Field::L_otv:
            return *L_otv;
        case exercise::Field::L_ver:
            break;
    }
    return *L_ver;
}

std::string TForm1::Text(exercise::Field field) const { return Label(field).Caption().toStdString(); }

void TForm1::SetText(exercise::Field field, std::string_view text) {
    Label(field).SetCaption(QString::fromUtf8(text.data(), int(text.size())));
}

// The problem line reads as one, in words, through its first label, the answer within it. With a
// screen reader listening it is given once the handler is done, as every event of its press has
// gone out. What is said is short: the new problem, the answer as it now stands, the verdict, or
// why a press changed nothing. The verdict answers the pupil's own press and is said while the
// window shows; the rest only to the window in front.
void TForm1::Say(exercise::Said said) {
    const auto update = [this, said] {
        L_pr1->SetSpokenText(QString::fromStdString(exercise::SpokenProblem(*this)));
        if (said == exercise::Said::Verdict ? !isVisible() : !isActiveWindow()) return;
        Announcer->Say(QString::fromStdString(exercise::SpokenText(*this, said)));
    };
    if (AccessibilityActive()) {
        QMetaObject::invokeMethod(this, update, Qt::QueuedConnection);
    } else {
        update();
    }
}

int TForm1::Left(exercise::Field field) const { return Label(field).x(); }
void TForm1::SetLeft(exercise::Field field, int left) { Label(field).move(left, Label(field).y()); }
int TForm1::Width(exercise::Field field) const { return Label(field).width(); }

void TForm1::SetVerdictColor(exercise::Rgb color) { L_ver->SetFontColor(QColor(color.r, color.g, color.b)); }

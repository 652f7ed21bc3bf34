#include "forms/Form.h"

#include <QAccessible>
#include <QBackingStore>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "forms/Application.h"

namespace forms {

TForm::TForm() : QWidget(nullptr) {
    setFocusPolicy(Qt::StrongFocus);
    // A move to another screen reaches the form as an event (see event()); a new scale of the
    // screen it stays on shows in Qt 6.4 only as a change of that screen's DPI and geometry.
    for (QScreen* screen : QGuiApplication::screens()) WatchScale(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &TForm::WatchScale);
}

void TForm::DoCreate() {
    ratio_ = devicePixelRatioF();
    RunHandler(OnCreate);
    if (Visible) show();
    // Placed and shown, the form is on its screen, which need not be the one it was created for.
    CheckDevicePixelRatio();
}

bool TForm::event(QEvent* event) {
    if (event->type() == QEvent::ScreenChangeInternal) {
        QMetaObject::invokeMethod(this, &TForm::CheckDevicePixelRatio, Qt::QueuedConnection);
    }
    return QWidget::event(event);
}

void TForm::WatchScale(QScreen* screen) {
    // Queued: the form's ratio is right only once Qt has dealt with the change in full.
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, &TForm::CheckDevicePixelRatio,
            Qt::QueuedConnection);
    connect(screen, &QScreen::geometryChanged, this, &TForm::CheckDevicePixelRatio, Qt::QueuedConnection);
}

void TForm::CheckDevicePixelRatio() {
    const qreal ratio = devicePixelRatioF();
    if (ratio == ratio_) return;
    ratio_ = ratio;
    // Qt 6.4 leaves a window whose screen changed its scale at its old size in device pixels, so
    // that in logical pixels it is no longer the widget's size, and its backing store with it.
    QWindow* window = windowHandle();
    if (window != nullptr && window->geometry() != geometry()) {
        window->setGeometry(geometry());
        backingStore()->resize(size());
        // The resized store holds nothing, and Qt would take opaque children for painted still.
        update();
        for (QWidget* child : findChildren<QWidget*>()) child->update();
    }
    // The style keeps the bevels it drew, but not the ratio they were drawn for.
    QPixmapCache::clear();
    RunHandler(OnDevicePixelRatioChange);
}

void TForm::keyPressEvent(QKeyEvent* event) {
    char16_t key = 0;
    switch (event->key()) {
        case Qt::Key_Escape:
            key = 27;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            key = 13;
            break;
        case Qt::Key_Backspace:
            key = 8;
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return;
        default:
            if (event->text().isEmpty()) return;
            key = event->text().front().unicode();
    }
    if (OnKeyPress) RunHandler([&] { OnKeyPress(key); });
}

void TForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || ReadingFocus == nullptr || !isActiveWindow() ||
        !QAccessible::isActive()) {
        return;
    }
    // After Qt's own focus event for the form, which would leave the reader on the window.
    QMetaObject::invokeMethod(
        this,
        [this] {
            QAccessibleEvent focus(ReadingFocus, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        },
        Qt::QueuedConnection);
}

QRegion RoundRectRegion(int left, int top, int right, int bottom, double ellipseWidth, double ellipseHeight) {
    const int width = right - left;
    const int height = bottom - top;
    const double rx = std::min<double>(ellipseWidth, width) / 2.0;
    const double ry = std::min<double>(ellipseHeight, height) / 2.0;
    const int band = static_cast<int>(std::ceil(ry));
    QRegion region(left, top + band, width, std::max(0, height - 2 * band));
    // Each row within a corner band is inset by where the ellipse crosses the row's middle.
    for (int row = 0; row < band; ++row) {
        const double dy = ry - (row + 0.5);
        const double half = rx * std::sqrt(std::max(0.0, 1.0 - dy * dy / (ry * ry)));
        const int inset = static_cast<int>(std::lround(rx - half));
        const int rowWidth = width - 2 * inset;
        if (rowWidth <= 0) continue;
        region += QRect(left + inset, top + row, rowWidth, 1);
        region += QRect(left + inset, bottom - 1 - row, rowWidth, 1);
    }
    return region;
}

QImage CutOut(const QImage& picture, const QRegion& outline) {
    QImage source = picture;
    source.setDevicePixelRatio(1);
    QImage cut(source.size(), QImage::Format_ARGB32_Premultiplied);
    cut.fill(Qt::transparent);
    {
        QPainter painter(&cut);
        painter.setClipRegion(outline);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, source);
    }
    cut.setDevicePixelRatio(picture.devicePixelRatio());
    return cut;
}

QPoint FitInto(const QRect& available, QPoint wanted, QSize size) {
    const auto fit = [](int at, int length, int first, int end) {
        return at + length <= end ? at : std::max(first, end - length);
    };
    return {fit(wanted.x(), size.width(), available.left(), available.left() + available.width()),
            fit(wanted.y(), size.height(), available.top(), available.top() + available.height())};
}

QPoint FitOnScreen(QPoint wanted, QSize size) {
    const QScreen* screen = QGuiApplication::screenAt(wanted);
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    return screen == nullptr ? wanted : FitInto(screen->availableGeometry(), wanted, size);
}

}  // namespace forms

/*
 * Holds a picture and paints it unscaled, sizing the control to it on request.
 */
#include "forms/Image.h"

#include <QPainter>

namespace forms {

TImage::TImage(QWidget* parent) : TControl(parent) {}

void TImage::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    // In logical pixels: 300 picture pixels at ratio 1.5 make 200.
    if (autoSize_ && !picture_.isNull()) resize(picture_.size() / picture_.devicePixelRatio());
}

void TImage::SetPicture(const QImage& picture) {
    picture_ = picture;
    SetAutoSize(autoSize_);
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture_);
}

}  // namespace forms

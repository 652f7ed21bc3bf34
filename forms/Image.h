#pragma once

#include <QImage>

#include "forms/Control.h"

namespace forms {

// A picture drawn 1:1 from the control's top-left corner, never stretched or centred.
class TImage : public TControl {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent);

    // With auto-size on, the control takes the picture's pixel size.
    void SetAutoSize(bool autoSize);
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    bool autoSize_ = false;
};

}  // namespace forms

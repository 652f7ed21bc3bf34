#pragma once

#include "forms/Control.h"

namespace forms {

// A push button that never takes the keyboard focus. A click is a left-button press on it followed
// by a release over it; it is drawn pressed while held over it. Every press counts, so a
// double-click is two clicks. Click() from code has the same effect as a click.
class TSpeedButton : public TControl {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget* parent);

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    bool Down() const { return down_; }
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetDown(bool down);

    QString caption_;
    bool held_ = false;
    bool down_ = false;
};

}  // namespace forms

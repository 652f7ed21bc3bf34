#include "forms/SpeedButton.h"

#include "forms/Application.h"

namespace forms {

TSpeedButton::TSpeedButton(QWidget* parent) : QPushButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { RunHandler(OnClick); });
}

}  // namespace forms

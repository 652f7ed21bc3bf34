#include "forms/Form.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "forms/GroupBox.h"
#include "forms/Image.h"
#include "forms/Label.h"
#include "forms/Shape.h"
#include "forms/SpeedButton.h"

namespace forms {
namespace {

QString Text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

TFont FontFrom(const FontSpec& stored, const TFont& parent) {
    if (stored.name.empty()) return parent;
    return TFont{Text(stored.name), stored.px, stored.color, stored.bold};
}

template <class Event>
Event Resolve(const std::vector<std::pair<std::string_view, Event>>& table, std::string_view name) {
    if (name.empty()) return {};
    const auto it =
        std::find_if(table.begin(), table.end(), [&](const auto& entry) { return entry.first == name; });
    if (it == table.end()) throw LayoutError("layout names an unknown handler " + std::string(name));
    return it->second;
}

}  // namespace

TForm::TForm() : QWidget(nullptr) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TForm::Load(const FormSpec& stored, const THandlers& handlers) {
    setObjectName(Text(stored.name));
    caption_ = Text(stored.caption);
    color_ = stored.color;
    font_ = FontFrom(stored.font, TFont{});
    setFont(font_.ToQFont());
    if (stored.borderless) SetBorderStyleNone();
    setFixedSize(stored.clientWidth, stored.clientHeight);
    visible_ = stored.visible;
    OnCreate = Resolve(handlers.notify, stored.onCreate);
    OnKeyPress = Resolve(handlers.keyPress, stored.onKeyPress);
    for (const ControlSpec& control : stored.controls) LoadControl(control, handlers);

    visualStyles_ = std::any_of(stored.controls.begin(), stored.controls.end(),
                                [](const ControlSpec& c) { return c.kind == ControlKind::Component; });
    for (const ControlSpec& control : stored.controls) {
        if (control.kind == ControlKind::Label && control.transparency == Transparency::FollowStyle) {
            Component<TLabel>(control.name).SetTransparent(visualStyles_);
        }
    }
}

QWidget* TForm::ParentFor(const ControlSpec& stored) const {
    if (stored.parent.empty()) return const_cast<TForm*>(this);
    return &Component<TControl>(stored.parent);
}

void TForm::LoadControl(const ControlSpec& stored, const THandlers& handlers) {
    QObject* created = nullptr;
    if (stored.kind == ControlKind::Component) {
        created = new TXPManifest(this);
    } else {
        QWidget* parent = ParentFor(stored);
        const TFont parentFont = parent == this ? font_ : static_cast<TControl*>(parent)->Font();
        TControl* control = nullptr;
        switch (stored.kind) {
            case ControlKind::Image: {
                auto* image = new TImage(parent);
                if (!stored.picture.empty()) image->SetPicture(QImage(Text(stored.picture)));
                control = image;
                break;
            }
            case ControlKind::Label: {
                auto* label = new TLabel(parent);
                // Measured once, below, when its font and caption are in: each measurement with
                // another font would load that font first.
                label->SetAutoSize(false);
                label->SetWordWrap(stored.wordWrap);
                label->SetAlignment(stored.alignment);
                label->SetColor(stored.color);
                label->SetTransparent(stored.transparency == Transparency::Transparent);
                control = label;
                break;
            }
            case ControlKind::SpeedButton:
                control = new TSpeedButton(parent);
                break;
            case ControlKind::Shape: {
                auto* shape = new TShape(parent);
                shape->SetPen(stored.pen);
                shape->SetCornerDiameter(stored.cornerDiameter);
                control = shape;
                break;
            }
            case ControlKind::GroupBox: {
                auto* box = new TGroupBox(parent);
                box->SetColor(stored.color);
                control = box;
                break;
            }
            case ControlKind::Component:
                break;
        }
        // Stored bounds first: an auto-sizing control then measures from its stored place.
        control->SetBounds(stored.left, stored.top, stored.width, stored.height);
        control->SetFont(FontFrom(stored.font, parentFont));
        if (stored.handCursor) control->setCursor(Qt::PointingHandCursor);
        control->OnClick = Resolve(handlers.notify, stored.onClick);
        if (auto* label = qobject_cast<TLabel*>(control)) {
            label->SetCaption(Text(stored.caption));
            label->SetAutoSize(stored.autoSize);
        } else if (auto* button = qobject_cast<TSpeedButton*>(control)) {
            button->SetCaption(Text(stored.caption));
        } else if (auto* box = qobject_cast<TGroupBox*>(control)) {
            box->SetCaption(Text(stored.caption));
        } else if (auto* image = qobject_cast<TImage*>(control)) {
            image->SetAutoSize(stored.autoSize);
        }
        created = control;
    }
    created->setObjectName(Text(stored.name));
    components_.insert(created->objectName(), created);
}

void TForm::SetBorderStyleNone() { setWindowFlag(Qt::FramelessWindowHint, true); }

void TForm::SetWindowRegion(const QRegion& region) { setMask(region); }

void TForm::DoCreate() {
    RunHandler(OnCreate);
    if (visible_) show();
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

void TForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), color_.ToQColor());
}

QRegion RoundRectRegion(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
    const int width = right - left;
    const int height = bottom - top;
    const double rx = std::min(ellipseWidth, width) / 2.0;
    const double ry = std::min(ellipseHeight, height) / 2.0;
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

}  // namespace forms

#pragma once

#include <QHash>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/Control.h"
#include "forms/Layout.h"

namespace forms {

// The key as a character: Esc is 27, Enter 13, Backspace 8.
using TKeyPressEvent = std::function<void(char16_t& key)>;

// What a form's handler names in its layout stand for.
struct THandlers {
    std::vector<std::pair<std::string_view, TNotifyEvent>> notify;
    std::vector<std::pair<std::string_view, TKeyPressEvent>> keyPress;
};

// Its presence in a layout means the desktop's visual style is in force for the form.
class TXPManifest : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

class LayoutError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A top-level window built from a stored layout. It holds the keyboard focus itself, since none of
// its controls takes it, so it sees every character key.
class TForm : public QWidget {
    Q_OBJECT
public:
    TForm();

    void Load(const FormSpec& stored, const THandlers& handlers);

    template <class T>
    T& Component(std::string_view name) const {
        T* found =
            qobject_cast<T*>(components_.value(QString::fromUtf8(name.data(), qsizetype(name.size()))));
        if (found == nullptr)
            throw LayoutError("layout has no component " + std::string(name) + " of that kind");
        return *found;
    }
    template <class T>
    void Bind(T*& member, std::string_view name) const {
        member = &Component<T>(name);
    }

    int Left() const { return x(); }
    int Top() const { return y(); }
    void SetLeft(int left) { move(left, y()); }
    void SetTop(int top) { move(x(), top); }
    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }
    const QString& Caption() const { return caption_; }
    void SetBorderStyleNone();
    // Everything outside the region is neither drawn nor clickable.
    void SetWindowRegion(const QRegion& region);
    // Qt composes every repaint off screen already; the flag is kept for what the layout says.
    bool DoubleBuffered() const { return doubleBuffered_; }
    void SetDoubleBuffered(bool on) { doubleBuffered_ = on; }
    bool VisualStyles() const { return visualStyles_; }
    void Close() { close(); }

    // Runs the creation handler, then shows the form if its layout makes it visible.
    void DoCreate();

    TNotifyEvent OnCreate;
    TKeyPressEvent OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* ParentFor(const ControlSpec& stored) const;
    void LoadControl(const ControlSpec& stored, const THandlers& handlers);

    QHash<QString, QObject*> components_;
    QString caption_;
    TColor color_ = clBtnFace;
    TFont font_;
    bool visible_ = false;
    bool doubleBuffered_ = false;
    bool visualStyles_ = false;
};

// The region of a rectangle from left,top to right,bottom (exclusive) whose corners are cut by a
// quarter of an ellipse of the given width and height.
QRegion RoundRectRegion(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);

}  // namespace forms

#pragma once

#include <QGroupBox>

namespace forms {

// A panel whose title is put up only once it has room: Qt measures a group box's title as soon as
// it is set, loading its font, and a panel stored collapsed would pay that for nothing at start.
class TGroupBox : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowCaption();

    QString caption_;
};

}  // namespace forms

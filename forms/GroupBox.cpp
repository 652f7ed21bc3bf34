/*
 * A new caption and a resize both end in ShowCaption(); at zero width the old title stays.
 */
#include "forms/GroupBox.h"

namespace forms {

void TGroupBox::SetCaption(const QString& caption) {
    caption_ = caption;
    ShowCaption();
}

void TGroupBox::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    ShowCaption();
}

void TGroupBox::ShowCaption() {
    if (width() > 0 && title() != caption_) setTitle(caption_);
}

}  // namespace forms

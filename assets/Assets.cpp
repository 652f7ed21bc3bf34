#include "assets/Assets.h"

#include <QImageReader>
#include <QPixmap>

namespace assets {

QIcon ApplicationIcon() {
    // Read as the PNG it is: left to guess, Qt would load every image plugin it has (SVG with its
    // library, GIF, ICO) to ask each whether it reads the file, before its own PNG reader.
    QImageReader reader(QString::fromUtf8(kIcon.data(), int(kIcon.size())), "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}

}  // namespace assets

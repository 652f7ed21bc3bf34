#include "assets/Assets.h"

namespace assets {

QIcon ApplicationIcon() { return QIcon(QString::fromUtf8(kIcon.data(), qsizetype(kIcon.size()))); }

}  // namespace assets

/*
 * Builds the application's icon from its path among the embedded resources.
 */
#include "assets/Assets.h"

namespace assets {

QIcon ApplicationIcon() { return QIcon(QString::fromUtf8(kIcon.data(), int(kIcon.size()))); }

}  // namespace assets

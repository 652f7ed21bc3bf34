/*
 * Vets the scale factors in the environment against the window's size before Qt reads them. The
 * global factor is settled first, because each screen's factor is then tested multiplied by it. A
 * value that fails is reported and its variable removed, so later readers find it unset.
 */
#include "app/Scale.h"

#include <QByteArrayList>
#include <QtGlobal>
#include <algorithm>
#include <cmath>

#include "forms/Application.h"

namespace startup {
namespace {

constexpr double kLargestSide = 32767;
constexpr double kLargestImageBytes = 2147483647;

}  // namespace

std::optional<double> ReadFactor(const QByteArray& text) {
    bool ok = false;
    const double factor = text.trimmed().toDouble(&ok);
    return ok ? std::optional(factor) : std::nullopt;
}

bool Drawable(QSize size, double ratio) {
    if (!std::isfinite(ratio) || ratio <= 0) return false;
    // Computed in doubles, so a huge ratio cannot overflow an int. The sides and the bytes are
    // separate limits: 393 by 612 at ratio 50 gives 19650 by 30600, within the side limit, but
    // 2405160000 bytes, so it is refused.
    const double width = std::round(size.width() * ratio);
    const double height = std::round(size.height() * ratio);
    return width >= 1 && height >= 1 && width <= kLargestSide && height <= kLargestSide &&
           width * height * 4 <= kLargestImageBytes;
}

void ReportUnusableScale(const QString& setting) {
    forms::Report(QStringLiteral("Масштаб ") + setting +
                  QStringLiteral(" не годится для окна тренажёра; окно показано в масштабе 1."));
}

void DropUnusableScaleFactors(QSize size) {
    double global = 1;
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        const QByteArray text = qgetenv("QT_SCALE_FACTOR");
        const std::optional<double> factor = ReadFactor(text);
        if (factor && Drawable(size, *factor)) {
            global = *factor;
        } else {
            ReportUnusableScale(QStringLiteral("QT_SCALE_FACTOR=") + QString::fromLocal8Bit(text));
            qunsetenv("QT_SCALE_FACTOR");
        }
    }
    if (qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS")) {
        // "2;1.5" by the screens' order, or "HDMI-1=2;DP-1=1.5" by their names.
        const QByteArray text = qgetenv("QT_SCREEN_SCALE_FACTORS");
        const QByteArrayList entries = text.split(';');
        const bool usable = std::all_of(entries.begin(), entries.end(), [&](const QByteArray& entry) {
            // An empty entry, as after a trailing semicolon, passes without a factor.
            if (entry.trimmed().isEmpty()) return true;
            // Without an equals sign lastIndexOf gives -1, so mid(0) takes the whole entry.
            const std::optional<double> factor = ReadFactor(entry.mid(entry.lastIndexOf('=') + 1));
            return factor && Drawable(size, global * *factor);
        });
        // One bad entry drops the whole list.
        if (!usable) {
            ReportUnusableScale(QStringLiteral("QT_SCREEN_SCALE_FACTORS=") + QString::fromLocal8Bit(text));
            qunsetenv("QT_SCREEN_SCALE_FACTORS");
        }
    }
}

}  // namespace startup

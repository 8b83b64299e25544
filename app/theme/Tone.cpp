/*
 * Translates a tone into a colour, a name or a style sheet value. toneColor is the same in both
 * themes, while toneTextColor reads ActiveTheme on each call and swaps in its own lighter set when
 * that is dark. In each switch neutral breaks out to the final return, which also catches a value
 * outside the enum.
 */
#include "app/theme/Tone.h"

#include "app/theme/ActiveTheme.h"

namespace mw {

QColor toneColor(Tone tone) {
    switch (tone) {
        case Tone::brand:
            return QColor("#0F766E");
        case Tone::success:
            return QColor("#15803D");
        case Tone::warning:
            return QColor("#B45309");
        case Tone::danger:
            return QColor("#B91C1C");
        case Tone::neutral:
            break;
    }
    return QColor("#64748B");
}

QColor toneTextColor(Tone tone) {
    if (ActiveTheme::get().brightness != ThemeBrightness::Dark)
        return toneColor(tone);
    switch (tone) {
        case Tone::brand:
            return QColor("#2DD4BF");
        case Tone::success:
            return QColor("#4ADE80");
        case Tone::warning:
            return QColor("#FBBF24");
        case Tone::danger:
            return QColor("#F87171");
        case Tone::neutral:
            break;
    }
    return QColor("#94A3B8");
}

QString toneText(Tone tone) {
    switch (tone) {
        case Tone::brand:
            return QStringLiteral("Tone.brand");
        case Tone::success:
            return QStringLiteral("Tone.success");
        case Tone::warning:
            return QStringLiteral("Tone.warning");
        case Tone::danger:
            return QStringLiteral("Tone.danger");
        case Tone::neutral:
            break;
    }
    return QStringLiteral("Tone.neutral");
}

// Alpha is written as a fraction and is not clamped, and the colour's own alpha is ignored:
// #0F766E with 0.1 gives "rgba(15, 118, 110, 0.1)".
QString styleSheetRgba(const QColor& c, qreal alpha) {
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}

}  // namespace mw

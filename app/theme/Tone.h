#pragma once
// What a status colour means.
#include <QColor>
#include <QString>

namespace mw {

enum class Tone { neutral, brand, success, warning, danger };

QColor toneColor(Tone tone);
// The tone for text and marks on the current theme's background: the tone itself on a light
// page, a lighter shade of it on a dark one, where the deep tones are hard to read.
QColor toneTextColor(Tone tone);
// "Tone.neutral", "Tone.brand", ...
QString toneText(Tone tone);
// A colour with the given opacity as a style sheet writes it: "rgba(r, g, b, alpha)".
QString styleSheetRgba(const QColor& c, qreal alpha);

}  // namespace mw

#pragma once
// What a status colour means.
#include <QColor>
#include <QString>

namespace mw {

enum class Tone { neutral, brand, success, warning, danger };

QColor toneColor(Tone tone);
// "Tone.neutral", "Tone.brand", ...
QString toneText(Tone tone);

}  // namespace mw

/*
 * Gives Pill the tone's own colour, but paints with the tone's text colour, looked up at each
 * paint.
 */
#include "screens/settings/staff/TonePill.h"

#include <QPainter>

namespace mw {

TonePill::TonePill(const QString& label, Tone tone, QWidget* parent)
    : Pill(label, toneColor(tone), parent), tone_(tone) {}

void TonePill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintPill(p, rect(), label(), toneTextColor(tone_), pillFont(font()));
}

}  // namespace mw

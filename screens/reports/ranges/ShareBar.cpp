/*
 * Paints a rounded track and, over it, a filled part as wide as the fraction. paintBar works from
 * its arguments and the current theme alone, so paintEvent and outside callers draw the same bar.
 */
#include "screens/reports/ranges/ShareBar.h"

#include "app/theme/ActiveTheme.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mw {

// NaN is caught before std::clamp, which would hand it back unchanged; infinity becomes 0 too, not
// a full bar.
ShareBar::ShareBar(double fraction, int height, const QColor& colour, QWidget* parent)
    : QWidget(parent),
      fraction_(std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0),
      colour_(colour) {
    setFixedHeight(height);
    setMinimumWidth(40);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ShareBar::paintBar(QPainter& painter, const QRectF& rect, double fraction, const QColor& colour,
                        Qt::LayoutDirection direction) {
    const Theme& theme = ActiveTheme::get();
    // A bar 6 high gets radius 3, one 20 high stops at 4.
    const qreal radius = std::min<qreal>(4, rect.height() / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.colors.border);
    painter.drawRoundedRect(rect, radius, radius);
    // Checked again because this static method also takes fractions that never passed the
    // constructor.
    const double share = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    if (share > 0) {
        QRectF filled = rect;
        filled.setWidth(rect.width() * share);
        if (direction == Qt::RightToLeft)
            filled.moveRight(rect.right());
        painter.setBrush(colour.isValid() ? colour : theme.colors.accent);
        painter.drawRoundedRect(filled, radius, radius);
    }
    painter.restore();
}

void ShareBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintBar(p, QRectF(rect()), fraction_, colour_, layoutDirection());
}

}  // namespace mw

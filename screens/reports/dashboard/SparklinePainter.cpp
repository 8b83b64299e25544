/*
 * Scales the values to a box and strokes a smooth curve through them. Both functions take the size
 * on each call, so nothing has to be updated after a resize.
 */
#include "screens/reports/dashboard/SparklinePainter.h"

#include "screens/reports/dashboard/SmoothLinePath.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mw {

QList<QPointF> SparklinePainter::points(const QSizeF& size) const {
    QList<QPointF> out;
    const qsizetype n = series_.size();
    if (n < 2)
        return out;
    // A value that is not finite would send the whole line off the box: it counts as 0.
    QList<double> values;
    for (double v : series_)
        values << (std::isfinite(v) ? v : 0.0);
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    // Equal values would divide by zero; a span of 1 puts them flat at h - 3. In a box 28 px high,
    // 0, 5 and 10 land at y 25, 14 and 3.
    const double span = *hi == *lo ? 1.0 : *hi - *lo;
    const double w = size.width(), h = size.height();
    for (qsizetype i = 0; i < n; ++i)
        out << QPointF(double(i) * w / double(n - 1), h - 3 - ((values[i] - *lo) / span) * (h - 6));
    return out;
}

void SparklinePainter::paint(QPainter& painter, const QSizeF& size) const {
    const QList<QPointF> line = points(size);
    if (line.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour_, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(smoothLinePath(line));
    painter.restore();
}

}  // namespace mw

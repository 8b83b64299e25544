#include "screens/reports/dashboard/SmoothLinePath.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mw {

QPainterPath smoothLinePath(const QList<QPointF>& points) {
    QPainterPath path;
    const qsizetype n = points.size();
    if (n == 0)
        return path;
    path.moveTo(points.front());
    if (n == 1)
        return path;
    // Steffen's slopes: each is at most twice the smaller neighbouring secant and zero at a peak
    // or a valley, which keeps every Bezier control point inside its segment's band.
    std::vector<double> secant(n - 1);
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const double dx = points[i + 1].x() - points[i].x();
        secant[i] = dx == 0 ? 0 : (points[i + 1].y() - points[i].y()) / dx;
    }
    std::vector<double> slope(n);
    slope.front() = secant.front();
    slope.back() = secant.back();
    for (qsizetype i = 1; i + 1 < n; ++i) {
        const double a = secant[i - 1], b = secant[i];
        if (a * b <= 0) {
            slope[i] = 0;
            continue;
        }
        const double h0 = std::abs(points[i].x() - points[i - 1].x());
        const double h1 = std::abs(points[i + 1].x() - points[i].x());
        const double mean = (a * h1 + b * h0) / (h0 + h1);
        slope[i] = std::copysign(2 * std::min({std::abs(a), std::abs(b), 0.5 * std::abs(mean)}), a);
    }
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const QPointF p1 = points[i], p2 = points[i + 1];
        const double third = (p2.x() - p1.x()) / 3;
        path.cubicTo(p1 + QPointF(third, slope[i] * third), p2 - QPointF(third, slope[i + 1] * third), p2);
    }
    return path;
}

}  // namespace mw

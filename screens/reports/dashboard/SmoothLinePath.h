#pragma once
// The smooth curve through a row of points that the sparkline and the seven-day chart draw: a
// monotone cubic curve written as cubic Bezier segments. It passes through every point and,
// between two points, never goes beyond them, so it never dips below the zero line of a chart
// nor rises above its top.
#include <QList>
#include <QPainterPath>
#include <QPointF>

namespace mw {

// Starts at the first point; a single point gives the move alone, none an empty path. The points
// run in one horizontal direction (left to right, or right to left when mirrored).
QPainterPath smoothLinePath(const QList<QPointF>& points);

}  // namespace mw

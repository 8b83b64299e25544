#pragma once
// The smooth curve through a row of points that the sparkline and the seven-day chart draw: a
// Catmull-Rom curve written as cubic Bezier segments, so it passes through every point.
#include <QList>
#include <QPainterPath>
#include <QPointF>

namespace mw {

// Starts at the first point; a single point gives the move alone, none an empty path.
QPainterPath smoothLinePath(const QList<QPointF>& points);

}  // namespace mw

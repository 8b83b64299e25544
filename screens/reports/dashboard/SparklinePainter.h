#pragma once
// The small trend line under a dashboard figure: the series stretched to the box, its lowest
// value 3 px above the bottom and its highest 3 px below the top.
#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>

class QPainter;

namespace mw {

class SparklinePainter {
  public:
    SparklinePainter(QList<double> series, QColor colour) : series_(std::move(series)), colour_(colour) {}

    // The points the line runs through in a box of that size; none for fewer than two values.
    QList<QPointF> points(const QSizeF& size) const;
    void paint(QPainter& painter, const QSizeF& size) const;

  private:
    QList<double> series_;
    QColor colour_;
};

}  // namespace mw

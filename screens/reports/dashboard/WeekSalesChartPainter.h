#pragma once
// Draws the daily sales totals as a smooth line over a shaded area, on a money axis of five
// grid lines, a weekday under each point and the last day's amount above its point. Right to
// left the days run from the right edge and the axis stands on the right.
#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;

namespace mw {

class WeekSalesChartPainter {
  public:
    WeekSalesChartPainter(QList<double> values, QStringList labels, QColor line, QColor grid,
                          QColor highlight)
        : values_(std::move(values)),
          labels_(std::move(labels)),
          line_(line),
          grid_(grid),
          highlight_(highlight) {}

    // The axis top: the largest value rounded up to 1, 2, 2.5, 5 or 10 times a power of ten
    // (90 -> 100, 1234 -> 2000, 0.4 -> 0.5); nothing when the largest value is not above 0
    // or not a number, and then nothing is painted.
    static std::optional<double> axisTop(const QList<double>& values);
    // The amounts of the axis's five lines up to `top`, baseline first.
    static QStringList axisLabels(double top);
    // Where the plot begins (left to right): after the widest amount of the axis up to `top`.
    static double plotLeft(double top);
    // Where point i stands in a canvas of that size (left to right).
    QPointF pointAt(qsizetype i, const QSizeF& size, double top) const;

    void paint(QPainter& painter, const QSizeF& size, Qt::LayoutDirection direction = Qt::LeftToRight) const;

  private:
    QList<double> values_;
    QStringList labels_;
    QColor line_, grid_, highlight_;
};

}  // namespace mw

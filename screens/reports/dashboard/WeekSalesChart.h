#pragma once
// The body of the dashboard's "Sales, last 7 days" card: the chart of the daily totals, or a
// line saying there were none.
#include "core/values/Json.h"

#include <QList>
#include <QStringList>
#include <QWidget>

namespace mw {

class WeekSalesChart : public QWidget {
    Q_OBJECT

  public:
    // days: the "last_7_days" list, {"date": "yyyy-MM-dd", "total": number}, oldest first.
    explicit WeekSalesChart(const Json& days, QWidget* parent = nullptr);

    const QList<double>& values() const { return values_; }
    // The weekday of each date (a local calendar date), translated.
    const QStringList& labels() const { return labels_; }
    // False when every total is 0 (or there are none): the empty line shows instead.
    bool drawsChart() const { return drawsChart_; }

    // "Mon" ... "Sun" of a "yyyy-MM-dd" date, in English; empty when it is not a date.
    static QString weekdayName(const QString& date);

  private:
    QList<double> values_;
    QStringList labels_;
    bool drawsChart_ = false;
};

}  // namespace mw

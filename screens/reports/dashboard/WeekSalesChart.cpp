/*
 * Turns the list of daily totals into two parallel lists, amounts and translated weekday names,
 * and then builds a single child widget from them. The constructor does this once: if some amount
 * differs from zero it creates a chart area with its own copies of the lists, otherwise a centred
 * line of text. On each repaint the chart area hands those copies, with the theme colours of that
 * moment, to a short-lived painter object.
 */
#include "screens/reports/dashboard/WeekSalesChart.h"

#include "app/theme/ActiveTheme.h"
#include "app/theme/SurfaceColors.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/Tone.h"
#include "core/values/Numbers.h"
#include "i18n/Translation.h"
#include "screens/reports/dashboard/WeekSalesChartPainter.h"

#include <QDate>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace mw {

namespace {

// Painted with the theme's colours of the moment, so a switch of light and dark repaints it.
class ChartArea : public QWidget {
  public:
    ChartArea(QList<double> values, QStringList labels, QWidget* parent)
        : QWidget(parent), values_(std::move(values)), labels_(std::move(labels)) {
        setObjectName(QStringLiteral("weekChartArea"));
        setFixedHeight(240);
        setMinimumWidth(160);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const Theme& theme = ActiveTheme::get();
        WeekSalesChartPainter(values_, labels_, theme.colors.primary, surfaceColorsOf(this).border,
                              theme.colors.text)
            .paint(p, QSizeF(size()), layoutDirection());
    }

  private:
    QList<double> values_;
    QStringList labels_;
};

}  // namespace

QString WeekSalesChart::weekdayName(const QString& date) {
    // Qt numbers weekdays from 1 for Monday to 7 for Sunday, hence the minus one below: a Sunday
    // reads names[6]. An invalid date has day 0, which would index before the array, so validity
    // is tested first.
    static const char* const names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    const QDate d = QDate::fromString(date, Qt::ISODate);
    return d.isValid() ? QString::fromLatin1(names[d.dayOfWeek() - 1]) : QString();
}

WeekSalesChart::WeekSalesChart(const Json& days, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("weekSalesChart"));
    if (days.is_array()) {
        for (const Json& day : days) {
            // An entry that is not an object still adds a 0 here and an empty label below, so both
            // lists keep the same length and label i belongs to value i.
            values_ << (day.is_object() ? toDouble(day.value("total", Json(0))) : 0.0);
            const Json date = day.is_object() ? day.value("date", Json()) : Json();
            // A date that is missing or not a string becomes an empty text, which yields an empty
            // name and skips translation.
            const QString name =
                weekdayName(date.is_string() ? QString::fromStdString(date.get<std::string>()) : QString());
            labels_ << (name.isEmpty() ? QString() : mw::tr(name));
        }
    }
    drawsChart_ = std::any_of(values_.begin(), values_.end(), [](double v) { return v != 0; });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (drawsChart_) {
        column->addWidget(new ChartArea(values_, labels_, this));
        return;
    }
    auto* empty = new QLabel(mw::tr("No sales in the last 7 days."), this);
    empty->setObjectName(QStringLiteral("weekChartEmpty"));
    empty->setTextFormat(Qt::PlainText);
    empty->setAlignment(Qt::AlignCenter);
    empty->setWordWrap(true);
    empty->setFixedHeight(230);
    setThemedStyleSheet(empty, [](const Theme&) {
        return QStringLiteral("color: %1;").arg(toneTextColor(Tone::neutral).name());
    });
    column->addWidget(empty);
}

}  // namespace mw

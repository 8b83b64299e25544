/*
 * Works out a money axis from the daily values and paints the week's chart with a given painter.
 * paint() first asks axisTop() for the scale and stops if there is none; the same top then feeds
 * the labels, the width of the axis and pointAt(), so that grid lines, figures and points agree.
 * The layers go down in a fixed order, later ones covering earlier ones: grid and amounts, shaded
 * area, line, dots, weekdays and last the amount of the final day.
 */
#include "screens/reports/dashboard/WeekSalesChartPainter.h"

#include "app/theme/Tone.h"
#include "i18n/MoneyFormat.h"
#include "screens/reports/dashboard/DashboardFont.h"
#include "screens/reports/dashboard/SmoothLinePath.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mw {

namespace {

constexpr double kPlotLeft = 48, kPlotRightGap = 8, kPlotTop = 12, kPlotBottomGap = 28, kAxisGap = 8;
constexpr int kAxisLines = 4;

// Shared by plotLeft(), which measures the amounts, and paint(), which draws them: with two
// different fonts the reserved width would no longer match the text.
QFont axisFont() {
    return dashboardFont(11, QFont::Normal);
}

}  // namespace

QStringList WeekSalesChartPainter::axisLabels(double top) {
    // Whole amounts, unless a line falls between two (a top of 25 puts them at 6.25, 12.5 and
    // 18.75): then every label shows the shop's decimals, so none is rounded to a wrong figure.
    bool whole = true;
    // The lines are all tested before the first label is made, because one fractional line changes
    // the format of the whole axis. The small tolerance absorbs floating-point error. A top of 100
    // gives 0, 25, 50, 75 and 100, so it counts as whole.
    for (int j = 0; j <= kAxisLines; ++j) {
        const double value = j * top / kAxisLines;
        whole = whole && std::fabs(value - std::round(value)) < 1e-9;
    }
    QStringList labels;
    for (int j = 0; j <= kAxisLines; ++j)
        labels << MoneyFormat::current().format(j * top / kAxisLines,
                                                whole ? std::optional<int>(0) : std::nullopt);
    return labels;
}

double WeekSalesChartPainter::plotLeft(double top) {
    // The axis is as wide as its widest amount, so "Rs 10,000" stands whole beside the plot.
    const QFontMetricsF metrics(axisFont());
    double widest = 0;
    for (const QString& label : axisLabels(top))
        widest = std::max(widest, metrics.horizontalAdvance(label));
    // Labels up to 38 wide keep the minimum of 48, as 38 + 2 + 8 is exactly that; a label 60 wide
    // moves the start of the plot to 70.
    return std::max(kPlotLeft, std::ceil(widest) + 2 + kAxisGap);
}

std::optional<double> WeekSalesChartPainter::axisTop(const QList<double>& values) {
    if (values.isEmpty())
        return std::nullopt;
    double max = values.front();
    for (double v : values) {
        // A single infinite or not-a-number value gives up the whole scale, since it could not be
        // placed on the axis.
        if (!std::isfinite(v))
            return std::nullopt;
        max = std::max(max, v);
    }
    if (!(max > 0))
        return std::nullopt;
    // The exponent of the power of ten at or just below the largest value. For 1234, k is 3 and
    // the magnitude 1000: 1000 is too small, so 2000 is taken. For 0.4, k is -1 and the candidates
    // are 0.1, 0.2, 0.25 and 0.5.
    const int k = static_cast<int>(std::floor(std::log(max) / 2.302585092994046));
    double magnitude = 1;
    if (k >= 0)
        for (int i = 0; i < k; ++i)
            magnitude *= 10;
    else
        magnitude = std::pow(10.0, k);
    for (double f : {1.0, 2.0, 2.5, 5.0})
        if (f * magnitude >= max)
            return f * magnitude;
    // Reached when the largest value is above five times the magnitude, as 90 is with a magnitude
    // of 10. It also gives the right top if rounding in the logarithm leaves k one too low for an
    // exact power of ten.
    return 10 * magnitude;
}

// Expects a valid index and a top above 0, as axisTop() returns it. In a canvas 240 high the
// baseline lies at 212 and the plot is 200 high, so a value of 50 under a top of 100 stands at y =
// 112.
QPointF WeekSalesChartPainter::pointAt(qsizetype i, const QSizeF& size, double top) const {
    const qsizetype n = values_.size();
    const double y0 = size.height() - kPlotBottomGap;
    const double h = y0 - kPlotTop;
    // A single value stands in the middle of the plot; the general formula would divide zero by
    // zero.
    const double t = n == 1 ? 0.5 : double(i) / double(n - 1);
    const double left = plotLeft(top);
    return QPointF(left + (size.width() - left - kPlotRightGap) * t, y0 - values_[i] * h / top);
}

void WeekSalesChartPainter::paint(QPainter& painter, const QSizeF& size,
                                  Qt::LayoutDirection direction) const {
    // A top exists only for a non-empty list, so the first and last elements can be read freely
    // from here on. Leaving before save() also keeps save() and restore() paired.
    const std::optional<double> top = axisTop(values_);
    if (!top)
        return;
    const double W = size.width();
    const double y0 = size.height() - kPlotBottomGap;
    const double h = y0 - kPlotTop;
    const bool rtl = direction == Qt::RightToLeft;
    // Everything is worked out left to right and mirrored at the end; texts keep their shape.
    const auto mx = [&](double x) { return rtl ? W - x : x; };
    const auto mp = [&](QPointF p) { return QPointF(mx(p.x()), p.y()); };
    const QColor grey = toneColor(Tone::neutral);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    const QFont axisFace = axisFont();
    const QFontMetricsF axisMetrics(axisFace);
    painter.setFont(axisFace);
    const double plotStart = plotLeft(*top);
    const double labelEnd = plotStart - kAxisGap;
    const QStringList labels = axisLabels(*top);
    for (int j = 0; j <= kAxisLines; ++j) {
        const double y = y0 - h * j / kAxisLines;
        painter.setPen(QPen(grid_, 1));
        painter.drawLine(QPointF(mx(plotStart), y), QPointF(mx(W - kPlotRightGap), y));
        const QString& label = labels[j];
        const double w = axisMetrics.horizontalAdvance(label);
        // Left to right the amount ends at labelEnd; mirrored, it starts at W - labelEnd. With W =
        // 400 and labelEnd = 40 that is 360, with the text running outwards from there.
        const double x = rtl ? W - labelEnd : labelEnd - w;
        painter.setPen(grey);
        painter.drawText(QRectF(x, y - axisMetrics.height() / 2, w + 1, axisMetrics.height()),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::AlignAbsolute, label);
    }

    QList<QPointF> points;
    for (qsizetype i = 0; i < values_.size(); ++i)
        points << mp(pointAt(i, size, *top));
    const QPainterPath line = smoothLinePath(points);

    QPainterPath area = line;
    // The curve is closed by dropping to the baseline under its last point and running back under
    // the first. The points are already mirrored, so this holds in both directions.
    area.lineTo(points.back().x(), y0);
    area.lineTo(points.front().x(), y0);
    area.closeSubpath();
    QLinearGradient shade(QPointF(0, kPlotTop), QPointF(0, y0));
    QColor from = line_, to = line_;
    from.setAlphaF(0.28);
    to.setAlphaF(0);
    shade.setColorAt(0, from);
    shade.setColorAt(1, to);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawPath(area);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(line_, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(line);

    painter.setPen(Qt::NoPen);
    for (qsizetype i = 0; i < points.size(); ++i) {
        const bool last = i + 1 == points.size();
        // A white disc under a smaller coloured one leaves a white ring around each dot; the last
        // day gets the larger pair.
        painter.setBrush(Qt::white);
        painter.drawEllipse(points[i], last ? 6.0 : 4.0, last ? 6.0 : 4.0);
        painter.setBrush(line_);
        painter.drawEllipse(points[i], last ? 4.5 : 3.0, last ? 4.5 : 3.0);
    }

    // Stops at the shorter of the two lists, so missing labels leave points without text.
    for (qsizetype i = 0; i < points.size() && i < labels_.size(); ++i) {
        const bool last = i + 1 == points.size();
        const QFont font = dashboardFont(12, last ? 800 : 500);
        const QFontMetricsF metrics(font);
        const double w = metrics.horizontalAdvance(labels_[i]);
        painter.setFont(font);
        painter.setPen(last ? highlight_ : grey);
        // Centred under its point, but kept inside the canvas: the end days stand at its edges.
        const double left = std::clamp(points[i].x() - w / 2, 0.0, std::max(0.0, W - w - 1));
        painter.drawText(QRectF(left, y0 + 8, w + 1, metrics.height()),
                         Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop, labels_[i]);
    }

    // Today's amount, pushed inwards so that it never runs off the trailing side.
    const QFont amountFont = dashboardFont(12.5, 800);
    const QFontMetricsF amountMetrics(amountFont);
    const QString amount = formatMoney(values_.back(), 0);
    const double w = amountMetrics.horizontalAdvance(amount);
    const QPointF today = pointAt(values_.size() - 1, size, *top);
    const double left = std::min(today.x() - w / 2, W - w - 4);
    // The box's right edge, left + w, becomes its left edge when mirrored: with W = 400, left =
    // 340 and w = 40, x is 20.
    const double x = rtl ? W - left - w : left;
    painter.setFont(amountFont);
    painter.setPen(highlight_);
    // The direction is fixed so that the sign, digits and currency text keep their order in a
    // right-to-left interface.
    QTextOption leftToRight(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop);
    leftToRight.setTextDirection(Qt::LeftToRight);
    painter.drawText(QRectF(x, today.y() - 26, w + 1, amountMetrics.height()), amount, leftToRight);
    painter.restore();
}

}  // namespace mw

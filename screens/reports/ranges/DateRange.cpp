/*
 * Turns the application clock into local date-times and builds, compares, prints and picks day
 * ranges with them. The presets, the preset test and the last pickable day all read the time
 * through reportNow, so they share one idea of today.
 */
#include "screens/reports/ranges/DateRange.h"

#include "core/values/Clock.h"
#include "i18n/DayText.h"

#include <QLocale>

#include <chrono>

namespace mw {

QDateTime reportNow() {
    const auto since =
        std::chrono::duration_cast<std::chrono::milliseconds>(now().time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(since));
}

DateRange DateRange::lastDays(int days) {
    const QDateTime current = reportNow();
    return DateRange{current.addDays(-days), current};
}

bool DateRange::isPreset(int days) const {
    const QDateTime current = reportNow();
    // The time of day plays no part: on 31 March, isPreset(30) holds for any range that starts on
    // 1 March and ends on 31 March.
    return isSameDay(to, current) && isSameDay(from, current.addDays(-days));
}

QString DateRange::text() const {
    return rangeDayText(from.date()) + QStringLiteral(" \u2013 ") + rangeDayText(to.date());
}

QString isoDateText(const QDateTime& time) {
    const QDate day = time.toLocalTime().date();
    return QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day());
}

QString rangeDayText(const QDate& day) {
    return dayText(day);
}

bool isSameDay(const QDateTime& a, const QDateTime& b) {
    // Both sides go to local time first, since a UTC time late in the evening can already be the
    // next local day.
    return a.toLocalTime().date() == b.toLocalTime().date();
}

QDate firstPickableDay() {
    return QDate(2020, 1, 1);
}

QDate lastPickableDay() {
    return reportNow().date().addDays(1);
}

std::optional<DatePicker::Range> pickDateRange(QWidget* parent, QDate first, DatePicker::Range initial,
                                               QDate last) {
    return DatePicker::pickDateRange(parent, first, last, initial);
}

void pickDayRange(QWidget* parent, DateRange& range, const std::function<void()>& reload) {
    const auto chosen =
        pickDateRange(parent, firstPickableDay(), {range.from.date(), range.to.date()}, lastPickableDay());
    if (!chosen)
        return;
    // The range is written before reload runs, because reload takes no arguments and has to find
    // the new days in it.
    range.from = QDateTime(chosen->start, QTime(0, 0));
    range.to = QDateTime(chosen->end, QTime(0, 0));
    if (reload)
        reload();
}

}  // namespace mw

#pragma once
// The date range of a report page and the texts and tests around it. "Now" is the backend's
// clock read in local time, so the pages and the figures they ask for agree on what "today" is
// (and a test that fixes the clock fixes both).
#include "app/widgets/forms/DatePicker.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace mw {

// A report's range: local date-times of which only the days count.
struct DateRange {
    QDateTime from;
    QDateTime to;

    // The same time of day `days` local calendar days back, up to now (a day that a clock change
    // made 23 or 25 hours long still counts as one); the default is the last 30 days.
    static DateRange lastDays(int days);
    static DateRange lastDays() { return lastDays(30); }
    // True when the range ends today and starts `days` local calendar days before today.
    bool isPreset(int days) const;
    // "MMM d, yyyy – MMM d, yyyy" with English month names.
    QString text() const;
};

// The current local date-time, read from the backend's clock.
QDateTime reportNow();
// "yyyy-MM-dd" of the local date (zero-padded), the form report queries and expense dates take.
QString isoDateText(const QDateTime& time);
// A day as the range bars write it: "MMM d, yyyy", English month names.
QString rangeDayText(const QDate& day);
bool isSameDay(const QDateTime& a, const QDateTime& b);

// The days a range picker offers: 1 January 2020 up to tomorrow.
QDate firstPickableDay();
QDate lastPickableDay();

// The range picker: the chosen first and last day, or nothing when it is dismissed.
std::optional<DatePicker::Range> pickDateRange(QWidget* parent, QDate first, DatePicker::Range initial,
                                               QDate last);
// The picker over a page's range: a choice is written into it (dates at midnight) and then
// reload runs; a dismissed picker changes nothing.
void pickDayRange(QWidget* parent, DateRange& range, const std::function<void()>& reload);

}  // namespace mw

#pragma once
// Days and times as a person reads them, in the interface language: its month names and its
// order of day and month ("Dec 14, 2026" in English, "14 dic 2026" in Spanish). Digits stay
// the program's plain ones, so a figure reads the same in every text.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace mw {

// The short name of a month (1 to 12) in the interface language; empty out of range.
QString shortMonthName(int month);
// "Dec 14, 2026"; empty for an invalid day.
QString dayText(const QDate& day);
// "Mon, 14 Dec 2026", the day a page is about; empty for an invalid day.
QString weekdayText(const QDate& day);
// "Dec 14, 09:05" of a time as it is given (the caller picks local time); empty when invalid.
QString dayTimeText(const QDateTime& time);

}  // namespace mw

#include "i18n/DayText.h"

#include "i18n/TextRuns.h"
#include "i18n/Translation.h"

#include <QLocale>

namespace mw {

namespace {

QLocale interfaceLocale() {
    const QString code = currentLanguageCode();
    // English as the United States write it: "Dec", never a machine's own English.
    if (code.isEmpty() || code == QLatin1String("en"))
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return QLocale(code);
}

// A right-to-left day reads as one run of its own ("14 دسمبر، 07:00", day first from the
// right) even where a painter lays dates out left to right.
QString asOneRun(const QString& text) {
    return hasRightToLeft(text) ? ownDirectionRun(text) : text;
}

}  // namespace

QString shortMonthName(int month) {
    if (month < 1 || month > 12)
        return QString();
    return interfaceLocale().standaloneMonthName(month, QLocale::ShortFormat);
}

QString dayText(const QDate& day) {
    if (!day.isValid())
        return QString();
    return asOneRun(mw::tr(
        "{month} {day}, {year}",
        {{"month", shortMonthName(day.month()).toStdString()}, {"day", day.day()}, {"year", day.year()}}));
}

QString weekdayText(const QDate& day) {
    if (!day.isValid())
        return QString();
    const QLocale names = interfaceLocale();
    return asOneRun(
        mw::tr("{weekday}, {day} {month} {year}",
               {{"weekday", names.standaloneDayName(day.dayOfWeek(), QLocale::ShortFormat).toStdString()},
                {"day", day.day()},
                {"month", shortMonthName(day.month()).toStdString()},
                {"year", day.year()}}));
}

QString dayTimeText(const QDateTime& time) {
    if (!time.isValid())
        return QString();
    const QDate day = time.date();
    const QString clock = QString::asprintf("%02d:%02d", time.time().hour(), time.time().minute());
    return asOneRun(mw::tr("{month} {day}, {time}", {{"month", shortMonthName(day.month()).toStdString()},
                                                     {"day", day.day()},
                                                     {"time", clock.toStdString()}}));
}

}  // namespace mw

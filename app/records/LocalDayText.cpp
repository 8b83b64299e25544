/*
 * Tells the two UTC forms apart by length and separator and takes the date after conversion to
 * local time; text that gives no valid time is cut at its first blank.
 */
#include "app/records/LocalDayText.h"

#include <QDateTime>
#include <QTimeZone>

namespace mw {

QString localDayText(const QString& stamp) {
    const QString text = stamp.trimmed();
    QDateTime time;
    if (text.size() == 19 && (text.at(10) == QLatin1Char(' ') || text.at(10) == QLatin1Char('T'))) {
        time = QDateTime::fromString(text.left(10) + QLatin1Char('T') + text.mid(11), Qt::ISODate);
        // Parsing without an offset yields local time; this relabels the same clock reading as
        // UTC.
        time.setTimeZone(QTimeZone::utc());
    } else if (text.size() > 19 && text.at(10) == QLatin1Char('T')) {
        time = QDateTime::fromString(text, Qt::ISODateWithMs);
    }
    if (!time.isValid())
        return text.section(QLatin1Char(' '), 0, 0);
    return time.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace mw

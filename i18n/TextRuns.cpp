#include "i18n/TextRuns.h"

#include <QStringList>

namespace mw {

namespace {

constexpr char16_t kLeftToRightIsolate = 0x2066;
constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopIsolate = 0x2069;

}  // namespace

bool hasRightToLeft(const QString& text) {
    for (const QChar c : text) {
        const QChar::Direction d = c.direction();
        if (d == QChar::DirR || d == QChar::DirAL)
            return true;
    }
    return false;
}

Qt::LayoutDirection ownDirection(const QString& text) {
    return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

QString ownDirectionRun(const QString& text) {
    // An isolate ends at the end of its line at the latest, so each line gets its own.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = QChar(kFirstStrongIsolate) + line + QChar(kPopIsolate);
    return lines.join(QLatin1Char('\n'));
}

QString leftToRightRun(const QString& text) {
    return QChar(kLeftToRightIsolate) + text + QChar(kPopIsolate);
}

}  // namespace mw

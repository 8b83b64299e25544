/*
 * Serves a fixed vector of cards as flat list rows and turns a reply's time stamp into the local
 * time text of a card.
 */
#include "screens/reports/reports/LogCardModel.h"

#include "core/values/Times.h"
#include "i18n/DayText.h"

#include <QDateTime>
#include <QLocale>

#include <chrono>

namespace mw {

LogCardModel::LogCardModel(std::vector<LogCard> cards, QObject* parent)
    : QAbstractListModel(parent), cards_(std::move(cards)) {}

int LogCardModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is itself a card, and a card has no children.
    return parent.isValid() ? 0 : static_cast<int>(cards_.size());
}

QVariant LogCardModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole)
        return {};
    const LogCard& card = cards_[static_cast<std::size_t>(index.row())];
    return card.detail.isEmpty() ? card.title : card.title + QLatin1Char('\n') + card.detail;
}

QString LogCardModel::localTimeText(const Json& stamp) {
    if (!stamp.is_string())
        return QString();
    const auto at = parseDateOrNull(stamp.get<std::string>());
    if (!at)
        return QString();
    // Qt counts in milliseconds, so the time point's own unit is converted first; the resulting
    // QDateTime is in local time.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(at->time_since_epoch()).count());
    return dayTimeText(local);
}

}  // namespace mw

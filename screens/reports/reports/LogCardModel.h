#pragma once
// The rows of the activity and tills pages: each a card with a round badge, a title, a grey
// line under it and, at the trailing end, an optional pill and an optional time. Kept in a
// model so that a long log costs one view, not a widget per row.
#include "core/values/Json.h"
#include "screens/reports/dashboard/DashboardIcons.h"

#include <QAbstractListModel>
#include <QColor>
#include <QString>

#include <vector>

namespace mw {

struct LogCard {
    DashboardIcons::Icon icon = DashboardIcons::History;
    QString title;
    QString detail;  // the grey line; may be empty
    QString pill;    // empty: no pill
    QColor pillColour;
    QString time;  // empty: none
};

class LogCardModel : public QAbstractListModel {
    Q_OBJECT

  public:
    explicit LogCardModel(std::vector<LogCard> cards, QObject* parent = nullptr);

    const std::vector<LogCard>& cards() const { return cards_; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Qt::DisplayRole: the title and the grey line, for screen readers.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // A stored UTC time stamp of a reply in local time, "Dec 14, 09:05"; empty when it is not
    // a time stamp.
    static QString localTimeText(const Json& stamp);

  private:
    std::vector<LogCard> cards_;
};

}  // namespace mw

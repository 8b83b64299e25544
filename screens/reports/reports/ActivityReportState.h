#pragma once
// How the activity page reads the shop's log: a label and an icon for each action, the line
// of figures the backend recorded with it, and the card of one row, in the interface language.
#include "core/values/Json.h"
#include "screens/reports/dashboard/DashboardIcons.h"
#include "screens/reports/reports/LogCardModel.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace mw {

class ActivityReportState {
  public:
    // "sale.create" -> "Sale"; an action without a label of its own reads "Other change".
    static QString actionLabel(const QString& action);
    // Every action key that has a label of its own.
    static QStringList knownActions();
    static DashboardIcons::Icon actionIcon(const QString& action);
    // "INV-00012 · total $1,250.00 · ..." from a row's "meta" (null reads as empty).
    static QString metaText(const Json& meta);
    static LogCard buildRow(const Json& row);
    // The "data" list of a reply of "/audit" as cards; throws when the reply has no list.
    static std::vector<LogCard> rows(const Json& reply);
};

}  // namespace mw

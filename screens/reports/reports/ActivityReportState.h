#pragma once
// How the activity page reads the shop's log: a label and an icon for each action, the line
// of figures the backend recorded with it, and the card of one row. All in English as written.
#include "core/values/Json.h"
#include "screens/reports/dashboard/DashboardIcons.h"
#include "screens/reports/reports/LogCardModel.h"

#include <QString>

#include <vector>

namespace mw {

class ActivityReportState {
  public:
    // "sale.create" -> "Sale"; an action without a label of its own is shown as its key.
    static QString actionLabel(const QString& action);
    static DashboardIcons::Icon actionIcon(const QString& action);
    // "INV-00012 · total 1250.0 · ..." from a row's "meta" (null reads as empty).
    static QString metaText(const Json& meta);
    static LogCard buildRow(const Json& row);
    // The "data" list of a reply of "/audit" as cards; throws when the reply has no list.
    static std::vector<LogCard> rows(const Json& reply);
};

}  // namespace mw

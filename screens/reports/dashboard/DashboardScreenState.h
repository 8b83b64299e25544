#pragma once
// What the dashboard shows, worked out from the reply of "/dashboard" and the few requests of
// its "Needs attention" list: the greeting, the date line, the figure tiles and the notices.
#include "app/client/ApiClient.h"
#include "app/theme/Tone.h"
#include "core/values/Json.h"
#include "screens/reports/dashboard/DashboardIcons.h"
#include "screens/reports/dashboard/KpiTile.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace mw {

struct AttentionItem {
    DashboardIcons::Icon icon = DashboardIcons::Warning;
    Tone tone = Tone::warning;
    QString text;    // translated and filled in
    QString target;  // the English label of the section a tap opens
};

class DashboardScreenState {
  public:
    Json reply;                            // the latest reply of "/dashboard"
    std::vector<AttentionItem> attention;  // built with it

    // GET "/dashboard", then the notices for it into `attention`; throws what the GET throws,
    // while the notices' own requests never fail the load.
    static Json load(ApiClient& api, std::vector<AttentionItem>& attention);
    // The notices, in order: low stock, expired and expiring batches, money owed to suppliers;
    // each only for a user who may open the section it leads to.
    static std::vector<AttentionItem> attentionItems(ApiClient& api, const Json& reply);

    // "Good morning" (0-11), "Good afternoon" (12-17), "Good evening", translated, then ", "
    // and the first word of the user's name when there is one.
    static QString greeting(int hour, const std::optional<QString>& userName);
    // "Mon, 14 Dec 2026": English short names, whatever the language.
    static QString dateLine(const QDate& day);

    // The daily totals of "last_7_days", oldest first.
    static QList<double> series(const Json& reply);
    // Today against yesterday in percent; nothing when yesterday sold nothing.
    static std::optional<double> changePercent(const Json& reply);
    // "low_stock_items" cut to a whole number (missing: 0).
    static long long lowStock(const Json& reply);
    // The figure tiles, in order.
    static std::vector<KpiTile::Figure> tiles(const Json& reply);
};

}  // namespace mw

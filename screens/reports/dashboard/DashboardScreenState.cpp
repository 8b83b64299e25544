/*
 * Turns the reply of one GET into the texts, figures and notices the dashboard draws. load fetches
 * the reply and hands it to attentionItems, which may send two more requests; the rest work from
 * their arguments and send nothing. The functions are static and leave the members reply and
 * attention to the caller. Nested values are read through replyField, so a missing key or a reply
 * of another shape reads as null instead of throwing.
 */
#include "screens/reports/dashboard/DashboardScreenState.h"

#include "app/state/AppState.h"
#include "core/values/Numbers.h"
#include "i18n/DayText.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"

#include <cmath>
#include <exception>

namespace mw {

namespace {

// value() throws on anything but an object, hence the test first. A null result can be passed in
// again, which lets callers read "totals" and then a key inside it without checking in between.
Json replyField(const Json& map, const char* key) {
    return map.is_object() ? map.value(key, Json()) : Json();
}

// A count as the reply holds it, cut to a whole number; 0 when missing or not a number.
long long wholeCount(const Json& value) {
    // Casting a double outside the range of long long is undefined; 9e18 lies just under its limit
    // of about 9.22e18. So 12.9 gives 12, -0.5 gives 0, and NaN or infinity gives 0.
    const double d = toDouble(value);
    return std::isfinite(d) && std::fabs(d) < 9e18 ? static_cast<long long>(std::trunc(d)) : 0;
}

}  // namespace

Json DashboardScreenState::load(ApiClient& api, std::vector<AttentionItem>& attention) {
    Json reply = api.get("/dashboard");
    // Assigned only after the first GET has returned, so when that throws the caller's list stays
    // as it was.
    attention = attentionItems(api, reply);
    return reply;
}

std::vector<AttentionItem> DashboardScreenState::attentionItems(ApiClient& api, const Json& reply) {
    std::vector<AttentionItem> items;
    AppState& app = AppState::instance();
    const long long low = lowStock(reply);
    // The right is checked by its lower-case key, while the item's target is the English label of
    // the section: "catalog" here leads to "Inventory".
    if (low > 0 && app.user().canOpen(QStringLiteral("catalog")))
        items.push_back({DashboardIcons::Inventory, Tone::danger,
                         mw::trCount(low, "{n} item low on stock", "{n} items low on stock"),
                         QStringLiteral("Inventory")});

    // Both tests come before the request, so a shop without the module or a user without the right
    // costs no round trip.
    if (app.shop().hasModule(QStringLiteral("batches_expiry")) &&
        app.user().canOpen(QStringLiteral("reports"))) {
        // Each request has its own try block: a failure here still lets the supplier notice below
        // be worked out, and the low stock notice already added stays.
        try {
            const Json totals = replyField(api.get("/reports/expiry?days=30"), "totals");
            const long long expired = wholeCount(replyField(totals, "expired_count"));
            const long long expiring = wholeCount(replyField(totals, "expiring_count"));
            if (expired > 0)
                items.push_back({DashboardIcons::Warning, Tone::danger,
                                 mw::trCount(expired, "{n} batch expired", "{n} batches expired"),
                                 QStringLiteral("Reports")});
            // Independent of the test above: 2 expired and 5 expiring batches give two notices,
            // the expired one first.
            if (expiring > 0)
                items.push_back({DashboardIcons::Hourglass, Tone::warning,
                                 mw::trCount(expiring, "{n} batch expires within 30 days",
                                             "{n} batches expire within 30 days"),
                                 QStringLiteral("Reports")});
        } catch (const std::exception&) {
            // A notice that could not be worked out is left out; the dashboard still shows.
        }
    }

    if (app.user().canOpen(QStringLiteral("purchasing"))) {
        try {
            const double owed = toDouble(replyField(api.get("/supplier-accounts"), "total_owed"));
            // Zero, a negative balance and NaN all fail this test and add nothing.
            if (owed > 0)
                items.push_back({DashboardIcons::Truck, Tone::warning,
                                 mw::tr("We owe suppliers") + QLatin1Char(' ') + formatMoney(owed),
                                 QStringLiteral("Suppliers")});
        } catch (const std::exception&) {
        }
    }
    return items;
}

QString DashboardScreenState::greeting(int hour, const std::optional<QString>& userName) {
    // Only the first word is kept: "  Sara Khan " gives "Sara". No name and a name of blanks both
    // end up empty and get the plain greeting.
    const QString name =
        userName.value_or(QString()).trimmed().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    if (name.isEmpty())
        return hour < 12   ? mw::tr("Good morning")
               : hour < 18 ? mw::tr("Good afternoon")
                           : mw::tr("Good evening");
    // One text with the name in it: each language puts its own comma, and the name where it goes.
    const Json values{{"name", name.toStdString()}};
    return hour < 12   ? mw::tr("Good morning, {name}", values)
           : hour < 18 ? mw::tr("Good afternoon, {name}", values)
                       : mw::tr("Good evening, {name}", values);
}

QString DashboardScreenState::dateLine(const QDate& day) {
    return weekdayText(day);
}

QList<double> DashboardScreenState::series(const Json& reply) {
    QList<double> out;
    const Json days = replyField(reply, "last_7_days");
    // Each entry adds one value, even when its "total" is missing, so positions still match days;
    // changePercent counts back from the end and relies on that. Anything but an array gives an
    // empty list.
    if (days.is_array())
        for (const Json& day : days)
            out << toDouble(replyField(day, "total"));
    return out;
}

std::optional<double> DashboardScreenState::changePercent(const Json& reply) {
    const QList<double> s = series(reply);
    // The last entry is taken as today, so yesterday is the one before it. Today's side comes from
    // "todays_sales_total", not from the list: with 200 for yesterday and 250 today, (250 - 200) /
    // 200 * 100 gives 25.
    const double yesterday = s.size() >= 2 ? s[s.size() - 2] : 0.0;
    // Written as a negation so that NaN is turned away too, along with zero, which would divide by
    // zero.
    if (!(yesterday > 0))
        return std::nullopt;
    return (toDouble(replyField(reply, "todays_sales_total")) - yesterday) / yesterday * 100;
}

long long DashboardScreenState::lowStock(const Json& reply) {
    return wholeCount(replyField(reply, "low_stock_items"));
}

std::vector<KpiTile::Figure> DashboardScreenState::tiles(const Json& reply) {
    std::vector<KpiTile::Figure> out;
    // Changes only the caption of the sales tile; a missing scope compares unequal and gets the
    // general one.
    const bool own = replyField(reply, "scope") == Json("own");

    KpiTile::Figure sales;
    sales.icon = DashboardIcons::Payments;
    sales.label = own ? mw::tr("Your sales today") : mw::tr("Today's sales");
    sales.value = formatMoney(toDouble(replyField(reply, "todays_sales_total")));
    sales.changePercent = changePercent(reply);
    sales.series = series(reply);
    out.push_back(std::move(sales));

    KpiTile::Figure transactions;
    transactions.icon = DashboardIcons::Receipt;
    transactions.label = mw::tr("Transactions");
    const Json count = replyField(reply, "todays_transactions");
    transactions.value = count.is_null() ? QStringLiteral("0") : placeholderText(count);
    out.push_back(std::move(transactions));

    const Json profit = replyField(reply, "todays_profit");
    // A null or missing profit leaves the tile out instead of showing zero, so the list has three
    // or four tiles. Callers can't rely on a fixed index for the stock tile.
    if (!profit.is_null()) {
        const double amount = toDouble(profit);
        KpiTile::Figure tile;
        tile.icon = DashboardIcons::TrendingUp;
        tile.label = mw::tr("Profit today");
        tile.value = formatMoney(amount);
        tile.tone = amount >= 0 ? Tone::success : Tone::danger;
        tile.note = mw::tr("Before running costs");
        out.push_back(std::move(tile));
    }

    const long long low = lowStock(reply);
    KpiTile::Figure stock;
    stock.icon = DashboardIcons::Inventory;
    stock.label = mw::tr("Low stock");
    stock.value = QString::number(low);
    // For whole numbers this is the opposite of the low > 0 test in attentionItems, so the red
    // tile and the notice follow the same count; the notice also depends on the user's right.
    stock.tone = low < 1 ? Tone::success : Tone::danger;
    stock.note = low < 1 ? mw::tr("All stocked") : mw::tr("Needs reorder");
    out.push_back(std::move(stock));
    return out;
}

}  // namespace mw

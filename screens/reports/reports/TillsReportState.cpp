/*
 * Turns till sessions from the backend into log cards. rows() checks the form of the reply and
 * calls buildRow() for each session, which reads its fields through shiftField() so that gaps
 * become null instead of errors. The card ends with a pill for the state of the till.
 */
#include "screens/reports/reports/TillsReportState.h"

#include "app/theme/Tone.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"

#include <cmath>
#include <stdexcept>

namespace mw {

namespace {

// Returns null for a missing key and for a map that is not an object, so a lookup inside an absent
// summary is null too and its amounts read as 0.
Json shiftField(const Json& map, const char* key) {
    return map.is_object() ? map.value(key, Json()) : Json();
}

// An amount as the shop writes money (a number or a decimal text; a missing one reads as 0).
QString tillMoney(const Json& value) {
    return formatMoney(toDouble(value));
}

}  // namespace

LogCard TillsReportState::buildRow(const Json& shift) {
    LogCard card;
    card.icon = DashboardIcons::PointOfSale;
    const Json cashier = shiftField(shift, "cashier");
    card.title = (cashier.is_null() ? QString() : placeholderText(cashier)) + QStringLiteral(" \u00B7 ") +
                 LogCardModel::localTimeText(shiftField(shift, "opened_at"));
    const Json summary = shiftField(shift, "summary");
    // Only closed_at decides whether the till is closed; the counted cash and the variance have no
    // say.
    const bool closed = !shiftField(shift, "closed_at").is_null();
    card.detail = mw::trCount(std::llround(toDouble(shiftField(summary, "sales_count"))),
                              "{n} sale · net {net} · expected {expected}",
                              "{n} sales · net {net} · expected {expected}",
                              {{"net", tillMoney(shiftField(summary, "net_sales")).toStdString()},
                               {"expected", tillMoney(shiftField(summary, "expected_cash")).toStdString()}});
    // The whole first text goes in as {detail}, so a translation can place the counted cash around
    // it.
    if (closed)
        card.detail = mw::tr("{detail} · counted {counted}",
                             {{"detail", card.detail.toStdString()},
                              {"counted", tillMoney(shiftField(shift, "counted_cash")).toStdString()}});

    // A closed till without a recorded difference reads as even: nothing says it was off.
    const double variance = toDouble(shiftField(shift, "variance"));
    // Open is tested first, so a variance on an open till is not shown.
    if (!closed) {
        card.pill = mw::tr("Still open");
        card.pillColour = toneColor(Tone::success);
    } else if (variance == 0) {
        card.pill = mw::tr("Balanced");
        card.pillColour = toneColor(Tone::success);
    } else if (variance > 0) {
        card.pill = mw::tr("Over {amount}", {{"amount", formatAmount(variance).toStdString()}});
        card.pillColour = toneColor(Tone::danger);
    } else {
        // The word carries the sign, so a variance of -5 is written as Short with the amount 5.
        card.pill = mw::tr("Short {amount}", {{"amount", formatAmount(std::fabs(variance)).toStdString()}});
        card.pillColour = toneColor(Tone::danger);
    }
    return card;
}

std::vector<LogCard> TillsReportState::rows(const Json& reply) {
    // The key is checked before it is read, since indexing a const object by a missing key is
    // undefined. An empty list passes and gives no cards.
    if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_array())
        throw std::invalid_argument("The tills have an unexpected form.");
    std::vector<LogCard> out;
    for (const Json& shift : reply["data"])
        out.push_back(buildRow(shift));
    return out;
}

}  // namespace mw

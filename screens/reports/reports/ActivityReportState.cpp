/*
 * Turns the activity reply into cards, keeping no state between calls. Control runs from rows,
 * which checks the reply, to buildRow, which fills one card from the row's action, user, meta,
 * approver and time. The label and the icon of an action both come from the kActions table through
 * lookOf. Texts are translated while a card is built, so a finished card keeps the language it was
 * built in.
 */
#include "screens/reports/reports/ActivityReportState.h"

#include "app/theme/Tone.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"

#include <stdexcept>

namespace mw {

namespace {

// The label is stored untranslated and goes through mw::tr at each lookup, not when the table is
// built. The pointers refer to string literals, so an entry owns nothing.
struct ActionLook {
    const char* key;
    const char* label;
    DashboardIcons::Icon icon;
};

// The shop's log keys its rows by what was done; each reads as a phrase of its own.
const ActionLook kActions[] = {
    {"sale.create", "Sale", DashboardIcons::Receipt},
    {"sale.return", "Return", DashboardIcons::Undo},
    {"shift.open", "Till opened", DashboardIcons::LockOpen},
    {"shift.close", "Till closed", DashboardIcons::LockClosed},
    {"cash.in", "Cash paid in", DashboardIcons::ArrowDownLeft},
    {"cash.out", "Cash paid out", DashboardIcons::ArrowUpRight},
    {"stock.adjust", "Stock adjusted", DashboardIcons::Sliders},
    {"user.pin_set", "Manager PIN set", DashboardIcons::History},
    {"expense.create", "Expense added", DashboardIcons::History},
    {"expense.update", "Expense changed", DashboardIcons::History},
    {"expense.delete", "Expense deleted", DashboardIcons::History},
    {"customer.payment", "Customer paid on account", DashboardIcons::ArrowDownLeft},
    {"supplier.payment", "Supplier paid", DashboardIcons::ArrowUpRight},
    {"supplier.credit", "Supplier credit recorded", DashboardIcons::History},
    {"supplier.update", "Supplier changed", DashboardIcons::History},
    {"giftcard.issue", "Gift card sold", DashboardIcons::Receipt},
    {"giftcard.deactivate", "Gift card switched off", DashboardIcons::History},
    {"promotion.create", "Promotion added", DashboardIcons::History},
    {"tax_class.update", "Tax rate changed", DashboardIcons::History},
    {"vendor.create", "Vendor added", DashboardIcons::History},
    {"vendor.delete", "Vendor deleted", DashboardIcons::History},
    {"serial.returned", "Serial number returned", DashboardIcons::Undo},
    {"role.create", "Role added", DashboardIcons::History},
    {"role.update", "Role changed", DashboardIcons::History},
    {"role.delete", "Role deleted", DashboardIcons::History},
    {"role.starters", "Starter roles added", DashboardIcons::History},
    {"role.limits", "Role limits changed", DashboardIcons::History},
    {"settings.update", "Settings changed", DashboardIcons::History},
    {"shop_profile.update", "Shop details changed", DashboardIcons::History},
    {"shop_profile.preset", "Business type chosen", DashboardIcons::History},
    {"shop_profile.features", "Shop features changed", DashboardIcons::History},
    {"backup.create", "Backup made", DashboardIcons::History},
    {"backup.restore_staged", "Backup restore prepared", DashboardIcons::History},
};

// What a row whose action has no phrase of its own reads as: a key is no word for a person.
constexpr const char* kOtherAction = "Other change";

// Compares whole keys with case, in table order, and returns null when none matches. Callers have
// to handle that null, as the log can hold actions the table does not list.
const ActionLook* lookOf(const QString& action) {
    for (const ActionLook& look : kActions)
        if (action == QLatin1String(look.key))
            return &look;
    return nullptr;
}

QString auditText(const Json& value) {
    return placeholderText(value);
}

// A figure of the log as the shop writes money.
QString auditMoney(const Json& value) {
    return formatMoney(toDouble(value));
}

// A change of stock as the shop writes numbers, its sign always shown: "+50", "-2,5".
QString auditDelta(const Json& value) {
    // A value that is no number keeps its own text and gets no sign.
    if (!value.is_number())
        return auditText(value);
    const double delta = toDouble(value);
    // The formatted number brings its own minus, so a sign is added to positive values alone: 50
    // reads "+50" and 0 stays without one.
    return (delta > 0 ? QStringLiteral("+") : QString()) + formatDecimal(delta);
}

// Gives an empty text for anything but an object and for a name that is missing or null. What a
// null person reads as is decided by the caller.
QString auditName(const Json& person) {
    const Json name = person.is_object() ? person.value("name", Json()) : Json();
    return name.is_null() ? QString() : auditText(name);
}

}  // namespace

QString ActivityReportState::actionLabel(const QString& action) {
    const ActionLook* look = lookOf(action);
    return mw::tr(look ? look->label : kOtherAction);
}

QStringList ActivityReportState::knownActions() {
    QStringList keys;
    for (const ActionLook& look : kActions)
        keys << QString::fromLatin1(look.key);
    return keys;
}

DashboardIcons::Icon ActivityReportState::actionIcon(const QString& action) {
    const ActionLook* look = lookOf(action);
    return look ? look->icon : DashboardIcons::History;
}

// The order of the pieces is set here and not by the order of keys in meta: the invoice comes
// first and the reason, in quotes, last. Pieces that are absent leave no separator behind, because
// the dots are added by the join.
QString ActivityReportState::metaText(const Json& meta) {
    QStringList pieces;
    if (!meta.is_object())
        return QString();
    // Checked before each meta[key], since the const operator[] must not be given a key the object
    // lacks. A null value counts as absent.
    const auto has = [&](const char* key) { return meta.contains(key) && !meta[key].is_null(); };
    if (has("invoice"))
        pieces << auditText(meta["invoice"]);
    if (has("total"))
        pieces << mw::tr("total {amount}", {{"amount", auditMoney(meta["total"]).toStdString()}});
    if (has("refund"))
        pieces << mw::tr("refund {amount}", {{"amount", auditMoney(meta["refund"]).toStdString()}});
    // A discount of 0 is left out, while a total, refund, amount, delta or variance of 0 is still
    // written.
    if (has("discount") && toDouble(meta["discount"]) > 0)
        pieces << mw::tr("discount {amount}", {{"amount", auditMoney(meta["discount"]).toStdString()}});
    if (has("amount"))
        pieces << auditMoney(meta["amount"]);
    if (has("delta"))
        pieces << auditDelta(meta["delta"]);
    if (has("variance"))
        pieces << mw::tr("variance {amount}", {{"amount", auditMoney(meta["variance"]).toStdString()}});
    if (has("reason"))
        pieces << QLatin1Char('"') + auditText(meta["reason"]) + QLatin1Char('"');
    return pieces.join(QStringLiteral(" \u00B7 "));
}

// Accepts a row that is not an object: each field then reads as null, and the card becomes "Other
// change · System" with the History icon and no pill. A "sale.create" row by a user named Ann gets
// the title "Sale · Ann".
LogCard ActivityReportState::buildRow(const Json& row) {
    LogCard card;
    const Json action = row.is_object() ? row.value("action", Json()) : Json();
    const QString key = action.is_null() ? QString() : auditText(action);
    const Json user = row.is_object() ? row.value("user", Json()) : Json();
    card.icon = actionIcon(key);
    card.title =
        actionLabel(key) + QStringLiteral(" \u00B7 ") + (user.is_null() ? mw::tr("System") : auditName(user));
    card.detail = metaText(row.is_object() ? row.value("meta", Json()) : Json());
    const Json approver = row.is_object() ? row.value("approver", Json()) : Json();
    if (!approver.is_null()) {
        card.pill = mw::tr("Approved by {name}", {{"name", auditName(approver).toStdString()}});
        // LogCardDelegate finds the tone again by comparing this colour with those of the tones it
        // knows, so another colour here would be drawn as neutral on a dark page.
        card.pillColour = toneColor(Tone::brand);
    }
    card.time = LogCardModel::localTimeText(row.is_object() ? row.value("created_at", Json()) : Json());
    return card;
}

// Throws on a malformed reply so that it cannot pass for an empty log: an empty "data" list gives
// an empty vector, which LogCardList::loadingPage reports as nothing to show. Cards keep the order
// of the reply.
std::vector<LogCard> ActivityReportState::rows(const Json& reply) {
    if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_array())
        throw std::invalid_argument("The activity has an unexpected form.");
    std::vector<LogCard> out;
    for (const Json& row : reply["data"])
        out.push_back(buildRow(row));
    return out;
}

}  // namespace mw

#include "screens/reports/reports/ActivityReportState.h"

#include "app/theme/Tone.h"
#include "core/values/Numbers.h"
#include "i18n/Translation.h"

#include <stdexcept>

namespace mw {

namespace {

struct ActionLook {
    const char* key;
    const char* label;
    DashboardIcons::Icon icon;
};

const ActionLook kActions[] = {
    {"sale.create", "Sale", DashboardIcons::Receipt},
    {"sale.return", "Return", DashboardIcons::Undo},
    {"shift.open", "Till opened", DashboardIcons::LockOpen},
    {"shift.close", "Till closed", DashboardIcons::LockClosed},
    {"cash.in", "Cash paid in", DashboardIcons::ArrowDownLeft},
    {"cash.out", "Cash paid out", DashboardIcons::ArrowUpRight},
    {"stock.adjust", "Stock adjusted", DashboardIcons::Sliders},
    {"user.pin_set", "Manager PIN set", DashboardIcons::History},
};

const ActionLook* lookOf(const QString& action) {
    for (const ActionLook& look : kActions)
        if (action == QLatin1String(look.key))
            return &look;
    return nullptr;
}

QString auditText(const Json& value) {
    return placeholderText(value);
}

QString auditName(const Json& person) {
    const Json name = person.is_object() ? person.value("name", Json()) : Json();
    return name.is_null() ? QString() : auditText(name);
}

}  // namespace

QString ActivityReportState::actionLabel(const QString& action) {
    const ActionLook* look = lookOf(action);
    return look ? QString::fromLatin1(look->label) : action;
}

DashboardIcons::Icon ActivityReportState::actionIcon(const QString& action) {
    const ActionLook* look = lookOf(action);
    return look ? look->icon : DashboardIcons::History;
}

QString ActivityReportState::metaText(const Json& meta) {
    QStringList pieces;
    if (!meta.is_object())
        return QString();
    const auto has = [&](const char* key) { return meta.contains(key) && !meta[key].is_null(); };
    if (has("invoice"))
        pieces << auditText(meta["invoice"]);
    if (has("total"))
        pieces << QStringLiteral("total ") + auditText(meta["total"]);
    if (has("refund"))
        pieces << QStringLiteral("refund ") + auditText(meta["refund"]);
    if (has("discount") && toDouble(meta["discount"]) > 0)
        pieces << QStringLiteral("discount ") + auditText(meta["discount"]);
    if (has("amount"))
        pieces << auditText(meta["amount"]);
    if (has("delta"))
        pieces << (toDouble(meta["delta"]) > 0 ? QStringLiteral("+") : QString()) + auditText(meta["delta"]);
    if (has("variance"))
        pieces << QStringLiteral("variance ") + auditText(meta["variance"]);
    if (has("reason"))
        pieces << QLatin1Char('"') + auditText(meta["reason"]) + QLatin1Char('"');
    return pieces.join(QStringLiteral(" \u00B7 "));
}

LogCard ActivityReportState::buildRow(const Json& row) {
    LogCard card;
    const Json action = row.is_object() ? row.value("action", Json()) : Json();
    const QString key = action.is_null() ? QString() : auditText(action);
    const Json user = row.is_object() ? row.value("user", Json()) : Json();
    card.icon = actionIcon(key);
    card.title = actionLabel(key) + QStringLiteral(" \u00B7 ") +
                 (user.is_null() ? QStringLiteral("System") : auditName(user));
    card.detail = metaText(row.is_object() ? row.value("meta", Json()) : Json());
    const Json approver = row.is_object() ? row.value("approver", Json()) : Json();
    if (!approver.is_null()) {
        card.pill = mw::tr("Approved by {name}", {{"name", auditName(approver).toStdString()}});
        card.pillColour = toneColor(Tone::brand);
    }
    card.time = LogCardModel::localTimeText(row.is_object() ? row.value("created_at", Json()) : Json());
    return card;
}

std::vector<LogCard> ActivityReportState::rows(const Json& reply) {
    if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_array())
        throw std::invalid_argument("The activity has an unexpected form.");
    std::vector<LogCard> out;
    for (const Json& row : reply["data"])
        out.push_back(buildRow(row));
    return out;
}

}  // namespace mw

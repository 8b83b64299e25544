/*
 * Keeps a shop's open bills, each stored as one row whose lines are JSON text in a single column.
 * A create or update is validated against one rule set and its lines are checked against the
 * shop's products; the table check and the write then share a transaction. normaliseTabLines
 * shapes the lines going in, and decodeTabLines turns the text back for replies and kitchen
 * rounds. The list can take its figures from the stored text without decoding it. Each handler
 * that is given a bill id goes through findOpenTab, which ties the bill to the caller's shop.
 */
#include "backend/sales/tables/OpenTabController.h"

#include "backend/sales/tables/BillPricing.h"
#include "backend/sales/tables/TabLinesSummary.h"

#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/input/Validation.h"
#include "core/db/Db.h"
#include "core/db/DbRow.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

#include <optional>
#include <string>
#include <unordered_set>

namespace mw {

namespace {

// Looks a key up without throwing: a line that is no object, or lacks the key, gives one shared
// null. The result is a reference, so the line must outlive it.
const Json& keyOf(const Json& line, const char* key) {
    static const Json none;
    if (!line.is_object())
        return none;
    const auto it = line.find(key);
    return it == line.end() ? none : *it;
}

// Only a JSON true counts as sent; a missing flag, null or the number 1 leaves the line unsent.
// TabLinesSummary counts unsent lines by the same test, so the list and the kitchen round agree.
bool lineSent(const Json& line) {
    return keyOf(line, "sent") == true;
}

// A bill's own columns, as its reply shows them.
struct TabColumns {
    // Both tabForm and index fill these by position, so a change of order here must be made in
    // their braces too.
    Json id, tableId, label, orderType, covers, note, updatedAt;
};

// pricedTotal: only in the list of bills asked for with its prices; null for a bill that cannot be
// priced as it stands.
Json tabReply(TabColumns&& c, Json tableName, const TabLinesSummary& figures, Json* lines,
              const std::optional<Json>& pricedTotal = std::nullopt) {
    Json out = Json::object();
    auto& fields = out.get_ref<Json::object_t&>();
    // Ten keys are in every reply and two are optional, priced_total and lines, which makes
    // twelve.
    fields.reserve(12);
    // Each key once, in the reply's order: appending skips the map's search for the key.
    fields.emplace_back("id", std::move(c.id));
    fields.emplace_back("table_id", std::move(c.tableId));
    fields.emplace_back("table_name", std::move(tableName));
    fields.emplace_back("label", std::move(c.label));
    fields.emplace_back("order_type", std::move(c.orderType));
    fields.emplace_back("covers", std::move(c.covers));
    fields.emplace_back("note", std::move(c.note));
    fields.emplace_back("total", roundMoney(figures.total));
    // An empty optional leaves the key out altogether, while one holding a JSON null writes
    // "priced_total": null, so a client can tell "not asked for" from "cannot be priced".
    if (pricedTotal)
        fields.emplace_back("priced_total", *pricedTotal);
    fields.emplace_back("unsent", figures.unsent);
    fields.emplace_back("updated_at", isoTimestamp(c.updatedAt));
    if (lines)
        fields.emplace_back("lines", std::move(*lines));
    return out;
}

Json tabForm(const Json& tab, const Json& tableName, bool withLines) {
    Json lines = OpenTabController::decodeTabLines(tab["lines"]);
    // The figures are worked out from the lines before tabReply runs, which matters because
    // tabReply moves the lines into the reply.
    return tabReply({tab["id"], tab["table_id"], tab["label"], tab["order_type"], tab["covers"], tab["note"],
                     tab["updated_at"]},
                    tableName, TabLinesSummary::of(lines), withLines ? &lines : nullptr);
}

// The name of the bill's table, found by id alone: a table deleted since still has its name.
Json tableNameOf(Db& db, const Json& tableId) {
    if (tableId.is_null())
        return nullptr;
    return db.scalar("SELECT name FROM dining_tables WHERE id = ?", Json::array({tableId}));
}

Json findOpenTab(RequestContext& ctx) {
    const Json row = ctx.db.find("open_tabs", ctx.routeInt("tab"));
    // A bill of another shop gets the same 404 as one that does not exist, so the reply does not
    // reveal that the id is in use.
    if (row.is_null() || toInt(row["tenant_id"]) != ctx.tenantId())
        abort(404, "No such open bill.");
    return row;
}

// A bill may stand only on a live table of the shop that carries no other bill. Runs inside
// the transaction that writes the bill, so two tills cannot both take the same table.
void checkTableFree(RequestContext& ctx, const Json& tableId, const Json& tabId) {
    if (tableId.is_null())
        return;
    const Json table = ctx.db.find("dining_tables", tableId);
    if (table.is_null() || toInt(table["tenant_id"]) != ctx.tenantId() || toInt(table["is_deleted"]) == 1)
        abort(422, "Unknown table.");
    // A new bill has no id yet and passes null. In SQL "id <> NULL" is never true, so the search
    // would find nothing and an occupied table would look free; -1 stands in for it. An update
    // passes its own id, so a bill may keep the table it already has.
    const Json other =
        ctx.db.scalar("SELECT id FROM open_tabs WHERE tenant_id = ? AND table_id = ? AND id <> ? LIMIT 1",
                      Json::array({ctx.tenantId(), table["id"], tabId.is_null() ? Json(-1) : tabId}));
    if (!other.is_null())
        abort(422, "That table already has an open bill.");
}

// Every line must name a variant of the caller's shop (a deleted one still counts: the bill
// was started before it went), and the bill's value must stay a sane amount.
void checkLines(RequestContext& ctx, const Json& lines) {
    if (!lines.is_array())
        return;
    // The rules bound each quantity and price separately, but their product can still reach 1e12 x
    // 1e12 = 1e24, and many lines add up. The sum is therefore checked here, before any query is
    // made.
    double total = 0;
    for (const Json& line : lines)
        total += toDouble(keyOf(line, "quantity")) * toDouble(keyOf(line, "unit_price"));
    requireWithinBound(total, "lines", "total of the lines");
    // Variants already confirmed in this call. Lines for 7, 7 and 9 cost two queries instead of
    // three.
    std::unordered_set<std::int64_t> known;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto id = wholeNumberOf(keyOf(lines[i], "product_variant_id"));
        if (id && known.count(*id))
            continue;
        const Json found =
            id ? ctx.db.scalar(
                     "SELECT v.id FROM product_variants v JOIN products p ON p.id = v.product_id "
                     "WHERE v.id = ? AND p.tenant_id = ?",
                     Json::array({*id, ctx.tenantId()}))
               : Json();
        if (found.is_null())
            abort(422, "The selected lines." + std::to_string(i) + ".product_variant_id is invalid.");
        // The id is set at this point: a line without one leaves found null and has already been
        // refused.
        known.insert(*id);
    }
}

// Reads the row again after the write, so the reply shows what the database holds, including
// columns the request did not send.
Json readBack(RequestContext& ctx, const Json& id) {
    const Json tab = ctx.db.find("open_tabs", id);
    return Json{{"data", tabForm(tab, tableNameOf(ctx.db, tab["table_id"]), true)}};
}

// A table_id that is absent or null becomes a JSON null, which checkTableFree passes without a
// lookup and the row stores as no table.
Json bodyTableId(const Json& input) {
    const auto id = wholeNumberOf(input.value("table_id", Json()));
    return id ? Json(*id) : Json(nullptr);
}

}  // namespace

// Shared by store and update, so no top-level field is required here; each handler decides what an
// absent one means. The required line fields apply to each line sent. The 0.001 floor on quantity
// matches the three decimals kept in storage, so an accepted quantity does not round down to zero.
const Rules& OpenTabController::openTabRules() {
    static const Rules rules{
        {"table_id", "nullable|integer"},
        {"label", "nullable|string|max:60"},
        {"order_type", "nullable|string|in:dine_in,takeaway,delivery,retail"},
        {"covers", "nullable|integer|min:0|max:99"},
        {"note", "nullable|string|max:255"},
        {"lines", "nullable|array"},
        {"lines.*.product_variant_id", "required|integer"},
        {"lines.*.name", "required|string|max:255"},
        {"lines.*.quantity", "required|numeric|min:0.001|max:1000000000000"},
        {"lines.*.unit_price", "required|numeric|min:0|max:1000000000000"},
        {"lines.*.note", "nullable|string|max:255"},
        {"lines.*.sent", "nullable|boolean"},
        {"lines.*.modifiers", "nullable|array"},
    };
    return rules;
}

Json OpenTabController::normaliseTabLines(const Json& lines) {
    Json out = Json::array();
    if (!lines.is_array())
        return out;
    for (const Json& line : lines) {
        const auto variant = wholeNumberOf(keyOf(line, "product_variant_id"));
        // The object is built afresh, so keys the till adds beyond these are dropped. A quantity
        // of 1.23456 is stored as 1.235, while the unit price is stored unrounded.
        Json stored{{"product_variant_id", variant ? *variant : 0},
                    {"name", keyOf(line, "name")},
                    // Quantities are kept to the thousandth, as stock counts them.
                    {"quantity", roundPlaces(3, toDouble(keyOf(line, "quantity")))},
                    {"unit_price", toDouble(keyOf(line, "unit_price"))}};
        const Json& note = keyOf(line, "note");
        if (!note.is_null() && !asText(note).empty())
            stored["note"] = note;
        // Written for every line, whereas an empty note or an empty modifier list is left out of
        // the text.
        stored["sent"] = booleanInput(keyOf(line, "sent"));
        const Json& modifiers = keyOf(line, "modifiers");
        if (modifiers.is_array() && !modifiers.empty())
            stored["modifiers"] = modifiers;
        out.push_back(std::move(stored));
    }
    return out;
}

Json OpenTabController::decodeTabLines(const Json& text) {
    Json lines = Json::array();
    if (!text.is_string())
        return lines;
    // With exceptions turned off, bad JSON yields a discarded value that is not an array, so it
    // ends as an empty list instead of an error.
    Json decoded = Json::parse(text.get_ref<const std::string&>(), nullptr, false);
    if (!decoded.is_array())
        return lines;
    for (Json& line : decoded) {
        if (line.is_object())
            lines.push_back(std::move(line));
    }
    return lines;
}

Json OpenTabController::openTabJson(Db& db, const Json& tab, bool withLines) {
    return tabForm(tab, tableNameOf(db, tab["table_id"]), withLines);
}

Json OpenTabController::index(RequestContext& ctx) {
    Json out = Json::array();
    auto& items = out.get_ref<Json::array_t&>();
    // The bills straight from their columns: the list leaves the lines out, so their figures
    // are read from the stored text where it stands.
    struct Places {
        int id, tableId, label, orderType, covers, note, updatedAt, lines, tableName;
    };
    // Column positions are looked up on the first row and reused for the rest, since all rows of
    // one query share the same columns.
    std::optional<Places> at;
    // "priced" asks for each bill's priced total as well: the tables chooser shows bills by it.
    // It costs the pricing of every line, which the plain list does not pay.
    const auto pricedAsked = ctx.request.query.find("priced");
    std::optional<BillPricing> pricing;
    if (pricedAsked != ctx.request.query.end() && booleanInput(Json(pricedAsked->second)))
        pricing.emplace(ctx);
    // The left join keeps bills without a table, with a null table_name. It matches by id alone,
    // as tableNameOf does, so a deleted table still shows its name here. The id settles the order
    // of bills updated at the same moment.
    ctx.db.eachRow(
        "SELECT o.*, t.name AS table_name FROM open_tabs o LEFT JOIN dining_tables t ON t.id = o.table_id "
        "WHERE o.tenant_id = ? ORDER BY o.updated_at DESC, o.id DESC",
        Json::array({ctx.tenantId()}), [&](const DbRow& row) {
            if (!at) {
                at = Places{row.column("id"),         row.column("table_id"), row.column("label"),
                            row.column("order_type"), row.column("covers"),   row.column("note"),
                            row.column("updated_at"), row.column("lines"),    row.column("table_name")};
            }
            const auto value = [&row](int column) { return column < 0 ? Json(nullptr) : row.value(column); };
            std::optional<TabLinesSummary> figures;
            std::optional<Json> pricedTotal;
            // Pricing needs the decoded lines, so the plain figures are taken from them as well.
            // Without pricing the text is scanned in place, and figures stays empty when the
            // column is not text or the scan gives up.
            if (pricing) {
                const Json lines = decodeTabLines(value(at->lines));
                figures = TabLinesSummary::of(lines);
                const std::optional<double> priced = pricing->total(lines, value(at->orderType));
                pricedTotal = priced ? Json(roundMoney(*priced)) : Json(nullptr);
            } else if (at->lines >= 0 && row.isText(at->lines)) {
                figures = TabLinesSummary::scan(row.text(at->lines));
            }
            // The slower route for whatever the scan declined; missing or unreadable text comes
            // out as a total of 0 with no unsent lines.
            if (!figures)
                figures = TabLinesSummary::of(decodeTabLines(value(at->lines)));
            items.push_back(
                tabReply({value(at->id), value(at->tableId), value(at->label), value(at->orderType),
                          value(at->covers), value(at->note), value(at->updatedAt)},
                         value(at->tableName), *figures, nullptr, pricedTotal));
        });
    return Json{{"data", std::move(out)}};
}

Json OpenTabController::store(RequestContext& ctx) {
    const Json input = ctx.validate(openTabRules());
    const Json tableId = bodyTableId(input);
    const Json lines = input.value("lines", Json());
    checkLines(ctx, lines);
    const auto id = ctx.db.transaction([&] {
        checkTableFree(ctx, tableId, nullptr);
        const Json orderType = input.value("order_type", Json());
        const auto covers = wholeNumberOf(input.value("covers", Json()));
        // With no order type given, the table decides: a bill on table 4 becomes dine_in and one
        // without a table takeaway. Covers left out are stored as 0.
        Json row{{"tenant_id", ctx.tenantId()},
                 {"table_id", tableId},
                 {"label", input.value("label", Json())},
                 {"order_type",
                  !orderType.is_null() ? orderType : Json(tableId.is_null() ? "takeaway" : "dine_in")},
                 {"covers", covers ? *covers : 0},
                 {"note", input.value("note", Json())},
                 {"lines", encodeJson(normaliseTabLines(lines))},
                 {"opened_by", ctx.userId()}};
        row.update(ctx.timestamps());
        return ctx.db.insert("open_tabs", row);
    });
    return readBack(ctx, id);
}

Json OpenTabController::show(RequestContext& ctx) {
    const Json tab = findOpenTab(ctx);
    return Json{{"data", openTabJson(ctx.db, tab)}};
}

Json OpenTabController::update(RequestContext& ctx) {
    const Json tab = findOpenTab(ctx);
    const Json input = ctx.validate(openTabRules());
    const Json tableId = bodyTableId(input);
    checkLines(ctx, input.value("lines", Json()));
    ctx.db.transaction([&] {
        checkTableFree(ctx, tableId, tab["id"]);
        const Json orderType = input.value("order_type", Json());
        const auto covers = wholeNumberOf(input.value("covers", Json()));
        // The till sends the whole bill: a table, label or note left out is cleared.
        Json values{{"table_id", tableId},
                    {"label", input.value("label", Json())},
                    {"note", input.value("note", Json())},
                    {"order_type", orderType.is_null() ? tab["order_type"] : orderType},
                    {"covers", covers ? Json(*covers) : tab["covers"]}};
        // Leaving lines out keeps the stored ones, while a list replaces them whole, sent flags
        // included, so the till has to send those flags back. A lines key holding null stores an
        // empty list.
        if (input.contains("lines"))
            values["lines"] = encodeJson(normaliseTabLines(input["lines"]));
        values["updated_at"] = dbTimestamp(now());
        ctx.db.update("open_tabs", tab["id"], values);
    });
    return readBack(ctx, tab["id"]);
}

Json OpenTabController::destroy(RequestContext& ctx) {
    const Json tab = findOpenTab(ctx);
    // The row is removed outright, whether or not its lines went to the kitchen.
    ctx.db.execute("DELETE FROM open_tabs WHERE id = ?", Json::array({tab["id"]}));
    return Json{{"message", "Open bill closed."}};
}

Json OpenTabController::sendToKitchen(RequestContext& ctx) {
    // The bill is read inside the transaction, so the lines marked as sent and the round number
    // come from the same read that the update builds on.
    return ctx.db.transaction([&] {
        const Json tab = findOpenTab(ctx);
        Json walked = Json::array();
        Json thisRound = Json::array();
        // Splits the bill without changing its order: walked holds all lines for storage,
        // thisRound only the new ones for the reply. With A sent and B and C new, walked becomes
        // A, B, C, all sent, and thisRound is B, C. A second call would then find nothing new and
        // answer 422.
        for (const Json& line : decodeTabLines(tab["lines"])) {
            if (lineSent(line)) {
                walked.push_back(line);
                continue;
            }
            thisRound.push_back(line);
            Json sent = line;
            sent["sent"] = true;
            walked.push_back(std::move(sent));
        }
        if (thisRound.empty())
            abort(422, "Nothing new to send to the kitchen.");
        const TimePoint sentAt = now();
        // Rounds count from the stored number: a sent_count of 1 makes this round 2, and 2 is
        // written back together with the marked lines.
        const auto round = toInt(tab["sent_count"]) + 1;
        ctx.db.update(
            "open_tabs", tab["id"],
            Json{{"lines", encodeJson(walked)}, {"sent_count", round}, {"updated_at", dbTimestamp(sentAt)}});
        // The bill's details come from the row read before the update, which changed none of the
        // columns shown here. The lines are copies taken before marking, so they do not carry
        // "sent": true. The sending time passes through the database form first, so it matches the
        // updated_at just stored.
        return Json{{"data", Json{{"tab_id", tab["id"]},
                                  {"table_name", tableNameOf(ctx.db, tab["table_id"])},
                                  {"label", tab["label"]},
                                  {"order_type", tab["order_type"]},
                                  {"covers", tab["covers"]},
                                  {"note", tab["note"]},
                                  {"round", round},
                                  {"sent_at", isoTimestamp(dbTimestamp(sentAt))},
                                  {"sent_by", ctx.userName()},
                                  {"lines", thisRound}}}};
    });
}

}  // namespace mw

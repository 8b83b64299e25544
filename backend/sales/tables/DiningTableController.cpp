/*
 * Lists, creates, changes and deletes the shop's dining tables. Whether a table is occupied is not
 * stored: the kTabOfTable subquery finds its lowest open bill, and tableForm turns that into
 * tab_id and occupied. Changing or deleting starts with findDiningTable, which limits it to the
 * shop's own live tables. Writes run in one transaction with the check they depend on, and a
 * deleted table keeps its row with is_deleted set.
 */
#include "backend/sales/tables/DiningTableController.h"

#include "backend/catalog/InputText.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

#include <string>

namespace mw {

namespace {

// The lowest id of the bills standing on the table, or null.
constexpr const char* kTabOfTable =
    "(SELECT MIN(o.id) FROM open_tabs o WHERE o.tenant_id = t.tenant_id AND o.table_id = t.id)";

// The row must come from a query that selects kTabOfTable as tab_id; without that column the table
// would show as free.
Json tableForm(const Json& row) {
    const Json tab = row.value("tab_id", Json());
    return Json{{"id", row["id"]},     {"name", row["name"]}, {"seats", row["seats"]},
                {"area", row["area"]}, {"tab_id", tab},       {"occupied", !tab.is_null()}};
}

// Names are unique among the shop's live tables; a deleted table's name is free again.
void refuseTakenName(RequestContext& ctx, const std::string& name, const Json& exceptId) {
    // A new table has no id to leave out, so -1 stands in. A null there would make "id <> ?"
    // unknown for each row, and no clash would ever be found.
    const Json clash = ctx.db.scalar(
        "SELECT id FROM dining_tables WHERE tenant_id = ? AND is_deleted = 0 AND name = ? AND id <> ? LIMIT "
        "1",
        Json::array({ctx.tenantId(), name, exceptId.is_null() ? Json(-1) : exceptId}));
    if (!clash.is_null())
        abort(422, "There is already a table with that name.");
}

}  // namespace

const Rules& DiningTableController::diningTableRules() {
    static const Rules rules{
        {"name", "required|string|max:40|no_control"},
        {"seats", "nullable|integer|min:1|max:99"},
        {"area", "nullable|string|max:40"},
    };
    return rules;
}

// A missing table, a deleted one and one of another shop give the same 404, so the reply does not
// tell them apart.
Json DiningTableController::findDiningTable(RequestContext& ctx) {
    const Json row = ctx.db.find("dining_tables", ctx.routeInt("table"));
    if (row.is_null() || toInt(row["tenant_id"]) != ctx.tenantId() || toInt(row["is_deleted"]) == 1)
        abort(404, "No such table.");
    return row;
}

// Only the id of the given table is used and the rest is read afresh. That lets store pass a bare
// id and update pass the row it loaded before the change. The query must call the table t, as
// kTabOfTable refers to it by that name.
Json DiningTableController::diningTableJson(Db& db, const Json& table) {
    const Json row = db.selectOne(
        std::string("SELECT t.*, ") + kTabOfTable + " AS tab_id FROM dining_tables t WHERE t.id = ?",
        Json::array({table["id"]}));
    return tableForm(row);
}

Json DiningTableController::index(RequestContext& ctx) {
    Json out = Json::array();
    // The bill comes from a subquery and not a join, so a table with several open bills still
    // appears once.
    for (const Json& row : ctx.db.select(std::string("SELECT t.id, t.name, t.seats, t.area, ") + kTabOfTable +
                                             " AS tab_id FROM dining_tables t WHERE t.tenant_id = ? AND "
                                             "t.is_deleted = 0 ORDER BY t.area, t.name",
                                         Json::array({ctx.tenantId()}))) {
        out.push_back(tableForm(row));
    }
    return Json{{"data", out}};
}

Json DiningTableController::store(RequestContext& ctx) {
    const Json input = ctx.validate(diningTableRules());
    // Trimmed before the check, so "A1" with blanks around it clashes with a stored "A1".
    const std::string name = trimmedText(input.value("name", Json()));
    const auto id = ctx.db.transaction([&] {
        refuseTakenName(ctx, name, nullptr);
        const auto seats = wholeNumberOf(input.value("seats", Json()));
        // A table created without a seat count gets 4.
        Json row{{"tenant_id", ctx.tenantId()},
                 {"name", name},
                 {"seats", seats ? *seats : 4},
                 {"area", input.value("area", Json())}};
        row.update(ctx.timestamps());
        return ctx.db.insert("dining_tables", row);
    });
    return Json{{"data", diningTableJson(ctx.db, Json{{"id", id}})}};
}

Json DiningTableController::update(RequestContext& ctx) {
    const Json table = findDiningTable(ctx);
    const Json input = ctx.validate(diningTableRules());
    const std::string name = trimmedText(input.value("name", Json()));
    ctx.db.transaction([&] {
        // Its own id is left out of the search, so saving a table under its unchanged name passes.
        refuseTakenName(ctx, name, table["id"]);
        // Seats left out keep their stored number, unlike the area.
        const auto seats = wholeNumberOf(input.value("seats", Json()));
        // The form always sends the area: one left out is cleared.
        ctx.db.update("dining_tables", table["id"],
                      Json{{"name", name},
                           {"seats", seats ? Json(*seats) : table["seats"]},
                           {"area", input.value("area", Json())},
                           {"updated_at", dbTimestamp(now())}});
    });
    return Json{{"data", diningTableJson(ctx.db, table)}};
}

Json DiningTableController::destroy(RequestContext& ctx) {
    const Json table = findDiningTable(ctx);
    ctx.db.transaction([&] {
        // Looked up inside the transaction, just before the table is marked deleted. Without it a
        // bill could be left standing on a table the list no longer shows.
        const Json tab =
            ctx.db.scalar("SELECT id FROM open_tabs WHERE tenant_id = ? AND table_id = ? LIMIT 1",
                          Json::array({ctx.tenantId(), table["id"]}));
        if (!tab.is_null())
            abort(422, "That table has an open bill. Close it first.");
        ctx.db.update("dining_tables", table["id"],
                      Json{{"is_deleted", 1}, {"updated_at", dbTimestamp(now())}});
    });
    return Json{{"message", "Table deleted."}};
}

}  // namespace mw

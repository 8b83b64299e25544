/*
 * Serves the option groups of a tenant, their options, and the links between products and groups.
 * Requests are validated, and group and option changes are written in one transaction, after which
 * the stored group is read back and shaped by groupForm for the reply. Groups and options are
 * marked deleted instead of erased, whereas product links are real deletes. Each lookup by id
 * compares the tenant before anything is changed.
 */
#include "backend/catalog/pricing/ModifierGroupController.h"

#include "backend/catalog/InputText.h"
#include "backend/catalog/products/CatalogRows.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace mw {

namespace {

// Shapes a group for the client: stored 0 and 1 flags become booleans, and the options that aren't
// deleted are read with one extra query per group.
Json groupForm(Db& db, const Json& group) {
    Json options = Json::array();
    for (const Json& o : db.select(
             "SELECT * FROM modifier_options WHERE group_id = ? AND is_deleted = 0 ORDER BY sort_order, id",
             Json::array({group["id"]}))) {
        options.push_back(
            Json{{"id", o["id"]}, {"name", o["name"]}, {"price_delta", toDouble(o["price_delta"])}});
    }
    return Json{{"id", group["id"]},
                {"name", group["name"]},
                {"required", toInt(group["is_required"]) == 1},
                {"multi", toInt(group["is_multi"]) == 1},
                {"max_choices", group["max_choices"]},
                {"options", options}};
}

// A missing group, another tenant's and a deleted one all end in the same 404, so a caller can't
// learn that a foreign id exists. update and destroy rely on this check and make none of their
// own.
Json findGroup(RequestContext& ctx) {
    const Json row = ctx.db.find("modifier_groups", ctx.routeInt("group"));
    if (row.is_null() || toInt(row["tenant_id"]) != ctx.tenantId() || toInt(row["is_deleted"]) == 1) {
        abort(404, "No such option group.");
    }
    return row;
}

// An absent or null limit is stored as null. The range of 1 to 50 is enforced by the rules
// beforehand, not here.
Json maxChoices(const Json& input) {
    const auto n = wholeNumberOf(input.value("max_choices", Json()));
    return n ? Json(*n) : Json(nullptr);
}

// Gives the 1 or 0 that the columns hold and groupForm compares against.
int flag(const Json& input, const char* key) {
    return booleanInput(input.value(key, Json())) ? 1 : 0;
}

// The group's options become the body's, in body order. An option whose name is unchanged
// keeps its row and id, so open bills and held sales that name it can still be sold; the
// others are marked deleted and the new names get new rows.
void replaceModifierOptions(Db& db, const Json& groupId, const Json& options) {
    struct Existing {
        std::int64_t id;
        std::string name;
        bool kept = false;
    };
    std::vector<Existing> existing;
    for (const Json& row : db.select("SELECT id, name FROM modifier_options WHERE group_id = ? AND "
                                     "is_deleted = 0 ORDER BY sort_order, id",
                                     Json::array({groupId}))) {
        existing.push_back(Existing{toInt(row["id"]), asText(row["name"])});
    }
    std::vector<std::int64_t> keep;
    int position = 0;
    // Suppose the group has Small (id 1) and Large (id 2), and the body lists Large and XL. Large
    // keeps id 2 and moves to position 1, XL gets a new row at position 2, and Small is marked
    // deleted below.
    for (const Json& option : options) {
        ++position;
        const std::string name = trimmedText(option.value("name", Json()));
        const double priceDelta = toDouble(option.value("price_delta", Json()));
        Existing* same = nullptr;
        for (auto& e : existing) {
            // Skipping rows already taken lets two options of the same name claim two different
            // rows; once none is left, the next one is inserted. Names must match exactly, so a
            // change of case makes a new option.
            if (!e.kept && e.name == name) {
                same = &e;
                break;
            }
        }
        if (same) {
            same->kept = true;
            // The name is already equal, so just price and position can differ.
            db.update("modifier_options", same->id,
                      Json{{"price_delta", priceDelta}, {"sort_order", position}});
        } else {
            db.insert("modifier_options", Json{{"group_id", groupId},
                                               {"name", name},
                                               {"price_delta", priceDelta},
                                               {"sort_order", position}});
        }
    }
    // Runs after the whole body is matched, because only then is it known which rows nobody
    // claimed.
    for (const auto& e : existing) {
        if (!e.kept)
            db.update("modifier_options", e.id, Json{{"is_deleted", 1}});
    }
}

}  // namespace

// Shared by store and update. Since options must hold at least one entry, neither can save a group
// without options.
const Rules& ModifierGroupController::modifierGroupRules() {
    static const Rules rules{
        {"name", "required|string|max:80|no_control"},
        {"required", "nullable|boolean"},
        {"multi", "nullable|boolean"},
        {"max_choices", "nullable|integer|min:1|max:50"},
        {"options", "required|array|min:1"},
        {"options.*.name", "required|string|max:80|no_control"},
        {"options.*.price_delta", "nullable|numeric"},
    };
    return rules;
}

Json ModifierGroupController::index(RequestContext& ctx) {
    Json out = Json::array();
    for (const Json& g : ctx.db.select(
             "SELECT * FROM modifier_groups WHERE tenant_id = ? AND is_deleted = 0 ORDER BY sort_order, name",
             Json::array({ctx.tenantId()}))) {
        out.push_back(groupForm(ctx.db, g));
    }
    return Json{{"data", out}};
}

Json ModifierGroupController::store(RequestContext& ctx) {
    const Json input = ctx.validate(modifierGroupRules());
    const auto tenant = ctx.tenantId();
    // The group and its options are saved together, so a failing option insert leaves no half-made
    // group behind. The tenant's first group gets position 1, from the fallback 0 plus 1.
    const auto id = ctx.db.transaction([&] {
        // Deleted groups count, so a new group never shares a place with an old one.
        const auto sortOrder =
            toInt(
                ctx.db.scalar("SELECT COALESCE(MAX(sort_order), 0) FROM modifier_groups WHERE tenant_id = ?",
                              Json::array({tenant}))) +
            1;
        Json row{{"tenant_id", tenant},
                 {"name", trimmedText(input.value("name", Json()))},
                 {"is_required", flag(input, "required")},
                 {"is_multi", flag(input, "multi")},
                 {"max_choices", maxChoices(input)},
                 {"sort_order", sortOrder}};
        row.update(ctx.timestamps());
        const auto newId = ctx.db.insert("modifier_groups", row);
        replaceModifierOptions(ctx.db, newId, input.value("options", Json::array()));
        return newId;
    });
    // Read after the transaction, so the reply shows the new option ids and their stored order.
    return Json{{"data", groupForm(ctx.db, ctx.db.find("modifier_groups", id))}};
}

Json ModifierGroupController::update(RequestContext& ctx) {
    const Json group = findGroup(ctx);
    const Json input = ctx.validate(modifierGroupRules());
    ctx.db.transaction([&] {
        // The request replaces the whole form: leaving out max_choices clears the limit.
        // sort_order isn't written, so the group keeps its place in the list.
        ctx.db.update("modifier_groups", group["id"],
                      Json{{"name", trimmedText(input.value("name", Json()))},
                           {"is_required", flag(input, "required")},
                           {"is_multi", flag(input, "multi")},
                           {"max_choices", maxChoices(input)},
                           {"updated_at", dbTimestamp(now())}});
        replaceModifierOptions(ctx.db, group["id"], input.value("options", Json::array()));
    });
    return Json{{"data", groupForm(ctx.db, ctx.db.find("modifier_groups", group["id"]))}};
}

Json ModifierGroupController::destroy(RequestContext& ctx) {
    const Json group = findGroup(ctx);
    // Marking the group and dropping its links succeed or fail together, so no product stays
    // linked to a group deleted here.
    ctx.db.transaction([&] {
        ctx.db.update("modifier_groups", group["id"],
                      Json{{"is_deleted", 1}, {"updated_at", dbTimestamp(now())}});
        ctx.db.execute("DELETE FROM product_modifier_groups WHERE group_id = ?", Json::array({group["id"]}));
    });
    return Json{{"message", "Option group deleted."}};
}

Json ModifierGroupController::productLinks(RequestContext& ctx) {
    // Starts as an object so that a tenant without links gets an empty object, not null.
    Json out = Json::object();
    for (const Json& row : ctx.db.select(
             "SELECT pm.product_id AS product_id, pm.group_id AS group_id FROM product_modifier_groups pm "
             "JOIN products p ON p.id = pm.product_id JOIN modifier_groups g ON g.id = pm.group_id "
             "WHERE p.tenant_id = ? AND g.is_deleted = 0 ORDER BY g.sort_order, g.id",
             Json::array({ctx.tenantId()}))) {
        // JSON object keys are text, hence the conversion: product 12 with groups 3 and 5 becomes
        // "12": [3, 5]. The first access creates a null entry, which push_back turns into an
        // array. Products without links have no key.
        out[asText(row["product_id"])].push_back(row["group_id"]);
    }
    return Json{{"data", out}};
}

Json ModifierGroupController::setProductGroups(RequestContext& ctx) {
    const Json product = productOfRoute(ctx);
    const Json input = ctx.validate(Rules{{"group_ids", "nullable|array"}, {"group_ids.*", "integer"}});

    Json ids = Json::array();
    const Json given = input.value("group_ids", Json());
    // An absent or null list leaves ids empty, which removes all of the product's links below.
    if (given.is_array()) {
        for (const Json& v : given)
            ids.push_back(toInt(v));
    }
    // Deleted groups pass: a link to one is simply not offered.
    for (const Json& id : ids) {
        // All ids are checked before the transaction starts, so one unknown or foreign group
        // refuses the request with the old links untouched.
        const Json group = ctx.db.find("modifier_groups", id);
        if (group.is_null() || toInt(group["tenant_id"]) != ctx.tenantId())
            abort(422, "Unknown option group.");
    }
    ctx.db.transaction([&] {
        // The links are replaced as a whole; inside the transaction, a failed insert brings the
        // old ones back.
        ctx.db.execute("DELETE FROM product_modifier_groups WHERE product_id = ?",
                       Json::array({product["id"]}));
        std::unordered_set<std::int64_t> seen;
        for (const Json& id : ids) {
            // insert reports false for an id already seen, so [3, 3, 5] creates two links, not
            // three.
            if (!seen.insert(id.get<std::int64_t>()).second)
                continue;
            ctx.db.execute("INSERT INTO product_modifier_groups (product_id, group_id) VALUES (?, ?)",
                           Json::array({product["id"], id}));
        }
    });
    return Json{{"data", ids}};
}

}  // namespace mw

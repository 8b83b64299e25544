/*
 * Reads and writes the custom field values of one product, customer or supplier named by the path.
 * customValueOwner first makes sure the record exists in the caller's shop. update then walks the
 * shop's live field definitions, not the body, so keys that match no field are ignored. It
 * collects planned writes and error messages side by side; one error refuses the whole body,
 * otherwise a single transaction carries out the plan. Both routes answer with the stored values
 * from valuesOf.
 */
#include "core/api/settings/CustomValueController.h"

#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/auth/Permissions.h"
#include "core/api/input/ValueText.h"
#include "core/api/settings/CustomFieldController.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace mw {

namespace {

constexpr std::size_t kMaxTextLength = 500;

// The table of each entity; the name goes into SQL, so it comes from here only.
const char* entityTable(const std::string& entity) {
    if (entity == "product")
        return "products";
    if (entity == "customer")
        return "customers";
    if (entity == "supplier")
        return "suppliers";
    // customValueOwner turns this into a 404 before it builds any SQL.
    return nullptr;
}

std::string pathEntity(const RequestContext& ctx) {
    const auto it = ctx.params.find("entity");
    // A path without an entity gives an empty text, which entityTable does not know.
    return it == ctx.params.end() ? std::string() : it->second;
}

std::string lowerCase(std::string s) {
    // The unsigned char matters: std::tolower is undefined for the negative values a plain char
    // can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Record ids come from three tables, so product 5 and customer 5 share an entity_id; the condition
// on f.entity tells them apart. Values of deleted fields stay hidden, and a field without a stored
// value is missing from the map.
Json valuesOf(RequestContext& ctx, const std::string& entity, std::int64_t recordId) {
    Json data = Json::object();
    for (const auto& row : ctx.db.select(
             "SELECT f.field_key, v.value FROM custom_field_values v JOIN custom_fields f ON f.id = "
             "v.field_id "
             "WHERE f.tenant_id = ? AND f.entity = ? AND f.is_deleted = 0 AND v.entity_id = ? ORDER BY f.id",
             Json::array({ctx.tenantId(), entity, recordId}))) {
        data[valueText(row["field_key"])] = row["value"];
    }
    return Json{{"data", std::move(data)}};
}

// The stored text of a non-empty value, or the message that refuses it.
struct Checked {
    std::string text;
    std::optional<std::string> error;
};

// Yes/no values are rewritten; the other types keep the text as it was sent.
Checked checkedValue(const Json& field, const Json& value, const std::string& text) {
    const std::string label = valueText(field["label"]);
    const std::string type = valueText(field["field_type"]);
    if (type == "number") {
        // The number is parsed as a test and then dropped, so "2.50" is stored as "2.50".
        double ignored = 0;
        if (!parseDoubleText(text, ignored))
            return {text, "The " + label + " must be a number."};
        return {text, std::nullopt};
    }
    if (type == "date") {
        if (!parseDateOrNull(text))
            return {text, "The " + label + " must be a valid date."};
        return {text, std::nullopt};
    }
    if (type == "yesno") {
        const std::string lower = lowerCase(text);
        // Nothing is refused here: "YES" is stored as "1", and a text outside the three, such as
        // "on", as "0". Comparing the JSON value catches a real true whatever text it was turned
        // into.
        const bool yes = value == true || lower == "1" || lower == "yes" || lower == "true";
        return {yes ? "1" : "0", std::nullopt};
    }
    if (type == "choice") {
        const Json options = decodedOptions(field["options"]);
        // The match is exact, letter case included. A choice field whose options cannot be decoded
        // has an empty list, so it refuses every value.
        const bool listed = std::any_of(options.begin(), options.end(), [&text](const Json& o) {
            return o.is_string() && o.get<std::string>() == text;
        });
        if (!listed)
            return {text, "The selected " + label + " is invalid."};
        return {text, std::nullopt};
    }
    // Reached by "text" and by any type not named above. The message repeats the limit by hand, so
    // change it together with kMaxTextLength.
    if (characterCount(text) > kMaxTextLength)
        return {text, "The " + label + " may not be greater than 500 characters."};
    return {text, std::nullopt};
}

}  // namespace

std::int64_t customValueOwner(RequestContext& ctx, const std::string& entity) {
    const char* table = entityTable(entity);
    if (!table)
        throw HttpAbort(404, "Unknown record type.");
    const auto id = ctx.routeInt("id");
    // A table name cannot be a bound parameter, so it is joined into the SQL; the id and the shop
    // are bound. Another shop's record answers like a missing one.
    const Json found =
        ctx.db.scalar(std::string("SELECT id FROM \"") + table + "\" WHERE id = ? AND tenant_id = ?",
                      Json::array({id, ctx.tenantId()}));
    if (found.is_null())
        throw HttpAbort(404, "No such record.");
    return id;
}

std::string customValuePermission(const std::string& entity) {
    // Products, suppliers and unknown entities all fall under the catalog permission.
    return entity == "customer" ? "customers.manage" : "catalog.manage";
}

Json CustomValueController::show(RequestContext& ctx) {
    const std::string entity = pathEntity(ctx);
    const auto recordId = customValueOwner(ctx, entity);
    return valuesOf(ctx, entity, recordId);
}

Json CustomValueController::update(RequestContext& ctx) {
    const std::string entity = pathEntity(ctx);
    // Checked before the record is looked up, so a caller without the permission gets 403 whether
    // or not the record exists.
    if (!permits(ctx.authUser().permissions, customValuePermission(entity), "PUT"))
        throw HttpAbort(403, "This action is unauthorized.");
    const auto recordId = customValueOwner(ctx, entity);
    const Json& body = ctx.request.body;
    const auto values = body.is_object() ? body.find("values") : body.end();
    if (!body.is_object() || values == body.end() || !values->is_object())
        throw HttpAbort(422, "Send the field values.");

    struct Planned {
        Json fieldId;
        std::optional<std::string> text;  // nothing: delete the stored value
    };
    std::vector<Planned> plan;
    Json errors = Json::object();
    std::string firstMessage;
    const auto fail = [&](const std::string& key, const std::string& message) {
        // Has to run before the message is added below, because an empty errors object is what
        // marks the first one. Fields come in id order, so that is the failing field with the
        // lowest id.
        if (errors.empty())
            firstMessage = message;
        errors[key] = Json::array({message});
    };

    const Json fields = ctx.db.select(
        "SELECT * FROM custom_fields WHERE tenant_id = ? AND entity = ? AND is_deleted = 0 ORDER BY id",
        Json::array({ctx.tenantId(), entity}));
    for (const auto& field : fields) {
        const std::string key = valueText(field["field_key"]);
        const bool required = toInt(field["is_required"]) == 1;
        const auto entry = values->find(key);
        // A required field that was not sent goes on as null instead of being skipped. An update
        // must therefore send required fields each time, even if a value is already stored.
        if (entry == values->end() && !required)
            continue;  // not sent: the stored value stays
        const Json value = entry == values->end() ? Json() : *entry;
        const std::string text = valueText(value);
        if (text.empty()) {
            if (required)
                fail(key, "The " + valueText(field["label"]) + " field is required.");
            // Also reached after the required error above. That deletion is not carried out, since
            // the throw after the loop comes before the plan runs.
            plan.push_back({field["id"], std::nullopt});
            continue;
        }
        Checked checked = checkedValue(field, value, text);
        if (checked.error) {
            fail(key, *checked.error);
            continue;
        }
        plan.push_back({field["id"], std::move(checked.text)});
    }
    // Thrown after the loop, so the answer names all failing fields at once, with the first
    // message as the main one.
    if (!errors.empty())
        throw HttpAbort(422, firstMessage, std::move(errors));

    ctx.db.transaction([&] {
        for (const auto& p : plan) {
            // Deleting a value that was not stored affects no row and is not an error.
            if (!p.text) {
                ctx.db.execute("DELETE FROM custom_field_values WHERE field_id = ? AND entity_id = ?",
                               Json::array({p.fieldId, recordId}));
            } else {
                // Needs a unique index on (field_id, entity_id). A field belongs to one entity, so
                // the pair cannot mix up a product and a customer with the same id.
                ctx.db.execute(
                    "INSERT INTO custom_field_values (field_id, entity_id, value) VALUES (?, ?, ?) "
                    "ON CONFLICT(field_id, entity_id) DO UPDATE SET value = excluded.value",
                    Json::array({p.fieldId, recordId, *p.text}));
            }
        }
    });
    return valuesOf(ctx, entity, recordId);
}

}  // namespace mw

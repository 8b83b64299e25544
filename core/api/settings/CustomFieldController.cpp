/*
 * Lists, creates, changes and removes the shop's custom field definitions. store derives a key
 * from the label and numbers it until no live field of the same entity has it; update leaves
 * entity, key and position alone, so a new label does not change the key clients use. update and
 * destroy start with findCustomField, which holds them to live fields of the caller's shop.
 * Choices go into the options column as JSON text through choiceOptionsJson and come out through
 * decodedOptions, which customFieldJson calls for the rows it shapes.
 */
#include "core/api/settings/CustomFieldController.h"

#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/input/ValueText.h"
#include "core/db/Db.h"
#include "core/values/NumberText.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

namespace mw {

namespace {

constexpr std::size_t kMaxKeyLength = 40;

// Options are checked here rather than by a rule: a choice field needs at least one.
Json optionsOrRefuse(const Json& input) {
    Json options = choiceOptionsJson(input);
    // A list of blank texts counts as no choices. Options sent with another field type are not
    // refused; they are stored as well.
    if (input.value("field_type", Json()) == "choice" && options.is_null())
        throw HttpAbort(422, "Add at least one choice for a choice field.");
    return options;
}

// Used after a write, so the answer shows the row as stored rather than the input.
Json fieldRow(RequestContext& ctx, const Json& id) {
    return ctx.db.find("custom_fields", id);
}

}  // namespace

// Shared by store and update; store puts the entity rule in front. A type added here also needs a
// branch in checkedValue, which otherwise handles it as plain text.
Rules customFieldRules() {
    return Rules{
        {"label", "required|string|max:80"},
        {"field_type", "required|string|in:text,number,date,yesno,choice"},
        {"options", "nullable|array"},
        {"required", "nullable|boolean"},
        {"on_receipt", "nullable|boolean"},
    };
}

Json findCustomField(RequestContext& ctx) {
    const Json row =
        ctx.db.selectOne("SELECT * FROM custom_fields WHERE id = ? AND tenant_id = ? AND is_deleted != 1",
                         Json::array({ctx.routeInt("field"), ctx.tenantId()}));
    // A field of another shop gives the same answer as one that does not exist.
    if (row.is_null())
        throw HttpAbort(404, "No such field.");
    return row;
}

std::string fieldKeySlug(const std::string& label) {
    std::string slug;
    // A gap is noted and written when the next letter or digit arrives, so a run gives one "_" and
    // neither end of the label adds one. In "Café Name" the two bytes of "é" and the space form
    // one gap: "caf_name".
    bool pendingGap = false;
    for (const unsigned char raw : label) {
        const unsigned char c =
            (raw >= 'A' && raw <= 'Z') ? static_cast<unsigned char>(raw - 'A' + 'a') : raw;
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            if (pendingGap && !slug.empty())
                slug += '_';
            pendingGap = false;
            slug += static_cast<char>(c);
        } else {
            pendingGap = true;
        }
    }
    // A label without ASCII letters or digits, such as one in Urdu, ends here. A shop's second
    // such field on the same entity becomes "field_2" in store.
    if (slug.empty())
        return "field";
    // The slug is pure ASCII by now, so the cut cannot split a character.
    if (slug.size() > kMaxKeyLength)
        slug.resize(kMaxKeyLength);
    return slug;
}

Json choiceOptionsJson(const Json& input) {
    const Json options = input.value("options", Json());
    if (!options.is_array())
        return nullptr;
    Json kept = Json::array();
    for (const auto& item : options) {
        // Trimming comes before the empty test: [" Red ", " ", "Blue"] is kept as ["Red","Blue"].
        // Order and repeated texts stay as sent.
        std::string text = std::string(trimBlanks(valueText(item)));
        if (!text.empty())
            kept.push_back(std::move(text));
    }
    if (kept.empty())
        return nullptr;
    return encodeJson(kept);
}

Json decodedOptions(const Json& column) {
    if (!column.is_string())
        return Json::array();
    // With exceptions switched off, bad JSON gives a discarded value. That is not an array, so the
    // next line turns it into the empty list.
    const Json list = Json::parse(column.get<std::string>(), nullptr, false);
    return list.is_array() ? list : Json::array();
}

Json customFieldJson(const Json& row) {
    return Json{{"id", toInt(row["id"])},
                {"entity", row["entity"]},
                {"key", row["field_key"]},
                {"label", row["label"]},
                {"type", row["field_type"]},
                {"options", decodedOptions(row["options"])},
                {"required", toInt(row["is_required"]) == 1},
                {"on_receipt", toInt(row["on_receipt"]) == 1},
                {"sort_order", toInt(row["sort_order"])}};
}

Json CustomFieldController::index(RequestContext& ctx) {
    std::string sql = "SELECT * FROM custom_fields WHERE tenant_id = ? AND is_deleted = 0";
    Json params = Json::array({ctx.tenantId()});
    // An empty entity counts as no filter. An unknown one is bound as a parameter like any other
    // and finds no rows.
    if (auto it = ctx.request.query.find("entity"); it != ctx.request.query.end() && !it->second.empty()) {
        sql += " AND entity = ?";
        params.push_back(it->second);
    }
    sql += " ORDER BY entity, sort_order, id";
    Json data = Json::array();
    for (const auto& row : ctx.db.select(sql, params))
        data.push_back(customFieldJson(row));
    return Json{{"data", std::move(data)}};
}

Json CustomFieldController::store(RequestContext& ctx) {
    Rules rules{{"entity", "required|string|in:product,customer,supplier"}};
    for (auto& rule : customFieldRules())
        rules.push_back(std::move(rule));
    const Json input = ctx.validate(rules);
    const auto tenantId = ctx.tenantId();
    const Json entity = input["entity"];

    const std::string base = fieldKeySlug(input["label"].get<std::string>());
    std::string key = base;
    // With "size" and "size_2" in use, a new "Size" becomes "size_3". Deleted fields are not
    // counted, so their keys can be used again. The suffix follows the cut to 40, so a stored key
    // may be longer than that.
    for (int n = 2;
         !ctx.db
              .scalar("SELECT id FROM custom_fields WHERE tenant_id = ? AND entity = ? AND field_key = ? "
                      "AND is_deleted = 0 LIMIT 1",
                      Json::array({tenantId, entity, key}))
              .is_null();
         ++n) {
        key = base + "_" + std::to_string(n);
    }
    // The highest position is taken over all entities and deleted fields too. Numbers within one
    // entity can have gaps, but a new field still sorts last.
    const auto position =
        toInt(ctx.db.scalar("SELECT COALESCE(MAX(sort_order), 0) FROM custom_fields WHERE tenant_id = ?",
                            Json::array({tenantId}))) +
        1;
    // Throws before the insert, so a choice field without choices leaves no row.
    const Json options = optionsOrRefuse(input);

    // Taken once so that created_at and updated_at are equal on a new row.
    const std::string stamp = dbTimestamp(now());
    const auto id = ctx.db.insert(
        "custom_fields", Json{{"tenant_id", tenantId},
                              {"entity", entity},
                              {"field_key", key},
                              {"label", std::string(trimBlanks(input["label"].get<std::string>()))},
                              {"field_type", input["field_type"]},
                              {"options", options},
                              {"is_required", booleanInput(input.value("required", Json())) ? 1 : 0},
                              {"on_receipt", booleanInput(input.value("on_receipt", Json())) ? 1 : 0},
                              {"sort_order", position},
                              {"created_at", stamp},
                              {"updated_at", stamp}});
    return Json{{"data", customFieldJson(fieldRow(ctx, id))}};
}

Json CustomFieldController::update(RequestContext& ctx) {
    // Looked up before the body is validated, so a missing field answers 404 even when the body is
    // wrong too.
    const Json field = findCustomField(ctx);
    const Json input = ctx.validate(customFieldRules());
    const Json options = optionsOrRefuse(input);
    // Every call writes all five, so a flag left out of the body is cleared.
    ctx.db.update("custom_fields", field["id"],
                  Json{{"label", std::string(trimBlanks(input["label"].get<std::string>()))},
                       {"field_type", input["field_type"]},
                       {"options", options},
                       {"is_required", booleanInput(input.value("required", Json())) ? 1 : 0},
                       {"on_receipt", booleanInput(input.value("on_receipt", Json())) ? 1 : 0},
                       {"updated_at", dbTimestamp(now())}});
    return Json{{"data", customFieldJson(fieldRow(ctx, field["id"]))}};
}

Json CustomFieldController::destroy(RequestContext& ctx) {
    // A removed field is no longer found, so removing it a second time answers 404.
    const Json field = findCustomField(ctx);
    // Stored values stay; they are simply no longer shown.
    ctx.db.update("custom_fields", field["id"], Json{{"is_deleted", 1}, {"updated_at", dbTimestamp(now())}});
    return Json{{"message", "Field removed."}};
}

}  // namespace mw

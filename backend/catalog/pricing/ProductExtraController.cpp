/*
 * Keeps one product_extra row per product and answers for the serial numbers of sold goods. update
 * merges the request body with the stored row, then writes the three settings in one upsert, and
 * index hands them out for the whole shop. showSerial and returnSerial take the serial from the
 * path, look it up within the tenant and shape the row with serialJson, so both answers have the
 * same form.
 */
#include "backend/catalog/pricing/ProductExtraController.h"

#include "backend/catalog/InputText.h"
#include "backend/catalog/products/CatalogRows.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/input/Validation.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

#include <string>

namespace mw {

namespace {

// Takes Json so that index can pass database columns and update its own numbers; both come out as
// the same boolean and integer.
Json extrasJson(const Json& trackSerial, const Json& warrantyMonths, const Json& vendorId) {
    return Json{{"track_serial", toInt(trackSerial) == 1},
                {"warranty_months", toInt(warrantyMonths)},
                {"vendor_id", vendorId}};
}

std::string serialOfPath(const RequestContext& ctx) {
    const auto it = ctx.params.find("serial");
    return it == ctx.params.end() ? std::string() : trimmedText(Json(it->second));
}

// Ends in a space because callers append their own WHERE clause on n. The left joins keep a serial
// whose sale or customer row is missing, with null for the invoice number or name.
const char* const kSerialQuery =
    "SELECT n.*, p.name AS product_name, s.invoice_number, cu.name AS customer_name FROM serial_numbers n "
    "JOIN products p ON p.id = n.product_id LEFT JOIN sales s ON s.id = n.sale_id "
    "LEFT JOIN customers cu ON cu.id = n.customer_id ";

Json serialJson(const Json& row) {
    const Json& until = row["warranty_until"];
    bool inWarranty = false;
    Json untilDay = nullptr;
    if (until.is_string()) {
        std::string text = until.get<std::string>();
        // Without a space in the text, find gives npos and substr takes the whole of it.
        untilDay = text.substr(0, text.find(' '));
        if (auto blank = text.find(' '); blank != std::string::npos)
            text[blank] = 'T';
        // With T in place of the space and Z at the end, the text reads as a UTC time. Status must
        // still be "sold", so a returned serial is out of warranty even before its end date.
        const auto end = parseDateOrNull(text + "Z");
        inWarranty = asText(row["status"]) == "sold" && end && *end >= now();
    }
    return Json{{"serial", row["serial"]},          {"product", row["product_name"]},
                {"invoice", row["invoice_number"]}, {"customer", row["customer_name"]},
                {"sold_at", row["sold_at"]},        {"status", row["status"]},
                {"warranty_until", untilDay},       {"in_warranty", inWarranty}};
}

}  // namespace

Json ProductExtraController::index(RequestContext& ctx) {
    Json out = Json::object();
    for (const Json& row : ctx.db.select(
             "SELECT e.* FROM product_extra e JOIN products p ON p.id = e.product_id WHERE p.tenant_id = ?",
             Json::array({ctx.tenantId()}))) {
        // Keyed by product id as text; a product without a product_extra row has no key.
        out[asText(row["product_id"])] =
            extrasJson(row["track_serial"], row["warranty_months"], row["vendor_id"]);
    }
    return Json{{"data", out}};
}

Json ProductExtraController::update(RequestContext& ctx) {
    const Json product = productOfRoute(ctx);
    const Json input = ctx.validate(Rules{
        {"track_serial", "nullable|boolean"},
        {"warranty_months", "nullable|integer|min:0|max:120"},
        {"vendor_id", "nullable|integer"},
    });
    const Json stored =
        ctx.db.selectOne("SELECT * FROM product_extra WHERE product_id = ?", Json::array({product["id"]}));
    // Gives null while the product has no row yet, so a first save runs through the same
    // expressions as a later one.
    const auto storedValue = [&stored](const char* key) {
        return stored.is_null() ? Json(nullptr) : stored[key];
    };

    // A key left out of the body keeps what is stored; a key sent as null clears it.
    const int trackSerial = input.contains("track_serial")
                                ? (booleanInput(input["track_serial"]) ? 1 : 0)
                                : static_cast<int>(toInt(storedValue("track_serial")));
    const auto warrantyMonths =
        toInt(input.contains("warranty_months") ? input["warranty_months"] : storedValue("warranty_months"));
    Json vendorId = storedValue("vendor_id");
    // With 12 months stored and a body holding only vendor_id 5, the 12 stays and vendor 5 is
    // looked up. A stored vendor is not checked again when the key is left out.
    if (input.contains("vendor_id")) {
        vendorId = nullptr;
        if (!input["vendor_id"].is_null()) {
            const auto id = wholeNumberOf(input["vendor_id"]).value_or(0);
            if (ctx.db
                    .selectOne("SELECT id FROM vendors WHERE id = ? AND tenant_id = ? AND is_deleted = 0",
                               Json::array({id, ctx.tenantId()}))
                    .is_null()) {
                abort(422, "Unknown vendor.");
            }
            vendorId = id;
        }
    }

    // excluded holds the values offered to the INSERT, so an existing row has all three columns
    // replaced; the merge above must already have filled in the stored ones.
    ctx.db.execute(
        "INSERT INTO product_extra (product_id, track_serial, warranty_months, vendor_id) VALUES (?, ?, ?, "
        "?) "
        "ON CONFLICT(product_id) DO UPDATE SET track_serial = excluded.track_serial, "
        "warranty_months = excluded.warranty_months, vendor_id = excluded.vendor_id",
        Json::array({product["id"], trackSerial, warrantyMonths, vendorId}));
    return Json{{"data", extrasJson(trackSerial, warrantyMonths, vendorId)}};
}

Json ProductExtraController::showSerial(RequestContext& ctx) {
    const Json row = ctx.db.selectOne(std::string(kSerialQuery) + "WHERE n.tenant_id = ? AND n.serial = ?",
                                      Json::array({ctx.tenantId(), serialOfPath(ctx)}));
    if (row.is_null())
        abort(404, "No sale with that serial number.");
    return Json{{"data", serialJson(row)}};
}

Json ProductExtraController::returnSerial(RequestContext& ctx) {
    const std::string serial = serialOfPath(ctx);
    const Json id = ctx.db.scalar("SELECT id FROM serial_numbers WHERE tenant_id = ? AND serial = ?",
                                  Json::array({ctx.tenantId(), serial}));
    if (id.is_null())
        abort(404, "No sale with that serial number.");
    ctx.db.transaction([&] {
        ctx.db.execute("UPDATE serial_numbers SET status = 'returned' WHERE id = ?", Json::array({id}));
        ctx.audit("serial.returned", Json{{"serial", serial}}, nullptr, id, "serial");
    });
    // Read again after the update so the answer shows status "returned", which also turns
    // in_warranty false. The id came from a query limited to the tenant.
    const Json row = ctx.db.selectOne(std::string(kSerialQuery) + "WHERE n.id = ?", Json::array({id}));
    return Json{{"data", serialJson(row)}};
}

}  // namespace mw

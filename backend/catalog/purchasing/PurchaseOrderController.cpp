/*
 * Creates, lists, shows and receives a shop's purchase orders. The list and the single view share
 * one assembly step, which loads suppliers, products, variants and lines in bulk and nests them in
 * their orders. Receiving works through the request's entries in one transaction: each makes a
 * stock batch, raises the line's received quantity, bills the supplier where there is one and the
 * value is above zero, and raises the stock level. The order's new status is then worked out from
 * all of its lines.
 */
#include "backend/catalog/purchasing/PurchaseOrderController.h"

#include "backend/catalog/DateInput.h"
#include "backend/catalog/QuantityText.h"
#include "backend/catalog/products/CatalogRows.h"
#include "backend/catalog/purchasing/SupplierAccountController.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/casts/CastRow.h"
#include "core/api/input/Validation.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <unordered_map>

namespace mw {

namespace {

using RowsById = std::unordered_map<std::int64_t, Json>;

// Quantities count to three decimals, so float noise never leaves a line open or refuses a
// receipt of exactly what is outstanding.
double quantity3(const Json& v) {
    return roundPlaces(3, toDouble(v));
}

// Keys the cast rows by id. The id is read before the row is moved into the map, because the row
// is emptied by the move. Were an id to come twice, the first row would stay.
RowsById castById(Db& db, const std::string& table, const std::string& sql, const Json& params) {
    RowsById out;
    Json rows = selectCast(db, table, sql, params);
    for (Json& row : rows.get_ref<Json::array_t&>()) {
        const auto id = toInt(row["id"]);
        out.emplace(id, std::move(row));
    }
    return out;
}

// The full form of the orders chosen by `where` (a condition on "po" written by this file): the
// order (given cast, with room for two more keys) with its supplier and its lines, each line with
// its variant and the variant's product. Suppliers, lines, variants and products are read once
// for all the orders, not row by row.
Json fullOrders(Db& db, Json orders, const std::string& where, const Json& params) {
    // Each query below holds the condition exactly once, so the same params fit them all. The
    // condition is pasted into the SQL as it stands, so its values must come through params.
    const std::string linesOf =
        "SELECT pl.product_variant_id FROM purchase_order_lines pl "
        "JOIN purchase_orders po ON po.id = pl.purchase_order_id WHERE " +
        where;
    const RowsById suppliers =
        castById(db, "suppliers",
                 "SELECT * FROM suppliers WHERE id IN (SELECT po.supplier_id FROM purchase_orders po WHERE " +
                     where + ")",
                 params);
    // Products are loaded before variants, and variants before lines, because each is copied into
    // the next.
    const RowsById products =
        castById(db, "products",
                 "SELECT * FROM products WHERE id IN (SELECT product_id FROM product_variants WHERE id IN (" +
                     linesOf + "))",
                 params);
    RowsById variants;
    // Each row map is read with room for the keys added to it below: a map that must grow copies
    // every key and value it holds, for each of tens of thousands of lines.
    Json variantRows = selectCast(db, "product_variants",
                                  "SELECT * FROM product_variants WHERE id IN (" + linesOf + ")", params, 1);
    for (Json& variant : variantRows.get_ref<Json::array_t&>()) {
        const auto id = toInt(variant["id"]);
        const auto product = products.find(toInt(variant["product_id"]));
        variant["product"] = product == products.end() ? Json(nullptr) : product->second;
        variants.emplace(id, std::move(variant));
    }
    std::unordered_map<std::int64_t, Json> linesByOrder;
    Json lineRows = selectCast(db, "purchase_order_lines",
                               "SELECT pl.* FROM purchase_order_lines pl "
                               "JOIN purchase_orders po ON po.id = pl.purchase_order_id WHERE " +
                                   where + " ORDER BY pl.id",
                               params, 1);
    for (Json& line : lineRows.get_ref<Json::array_t&>()) {
        const auto variant = variants.find(toInt(line["product_variant_id"]));
        const auto orderId = toInt(line["purchase_order_id"]);
        line["product_variant"] = variant == variants.end() ? Json(nullptr) : variant->second;
        // Starts an array at an order's first line and finds it again for the later ones. The rows
        // come by line id, so each order's list keeps that order.
        auto [it, added] = linesByOrder.try_emplace(orderId, Json::array());
        it->second.push_back(std::move(line));
    }

    for (Json& order : orders.get_ref<Json::array_t&>()) {
        // Tested apart from the lookup, so an order without a supplier shows null whatever number
        // toInt makes of the null id.
        const bool noSupplier = order["supplier_id"].is_null();
        const auto supplier = suppliers.find(toInt(order["supplier_id"]));
        auto lines = linesByOrder.find(toInt(order["id"]));
        order["supplier"] = noSupplier || supplier == suppliers.end() ? Json(nullptr) : supplier->second;
        // An order without lines gets an empty array, not null. The lines are moved out, so an
        // order must not appear twice in the list given.
        order["lines"] = lines == linesByOrder.end() ? Json::array() : std::move(lines->second);
    }
    return orders;
}

// Both show and receive start here, so neither uses the row before the tenant check has run.
Json findOrderOrFail(RequestContext& ctx) {
    const Json order = ctx.findOrFail("purchase_orders", "PurchaseOrder", ctx.routeInt("purchaseOrder"));
    ctx.ensureSameTenant(order);
    return order;
}

Json linesOf(Db& db, const Json& orderId) {
    return db.select("SELECT * FROM purchase_order_lines WHERE purchase_order_id = ? ORDER BY id",
                     Json::array({orderId}));
}

// Every line must name a variant of one of the shop's products: the foreign keys only check
// that the row exists, which would let an order carry another shop's goods.
void requireShopVariants(Db& db, std::int64_t tenantId, const Json& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Json known = db.scalar(
            "SELECT v.id FROM product_variants v JOIN products p ON p.id = v.product_id "
            "WHERE v.id = ? AND p.tenant_id = ?",
            Json::array({toInt(lines[i]["product_variant_id"]), tenantId}));
        if (known.is_null()) {
            // The path counts from zero and tells the form which line is wrong: the second line
            // gives "lines.1.product_variant_id". The first unknown variant ends the check.
            const std::string path = "lines." + std::to_string(i) + ".product_variant_id";
            const std::string message = "The selected " + path + " is invalid.";
            throw HttpAbort(422, message, Json{{path, Json::array({message})}});
        }
    }
}

// Accepts nothing but year, month and day joined by dashes, the last two in one or two digits.
// "2025-3-7" passes; "2025-03-07 10:00" fails because text is left over. Whether the month or day
// exists is not looked at.
bool isBareDate(const std::string& s) {
    std::size_t p = 0;
    // Steps over at most `most` digits and tells whether there were at least `least`. Both helpers
    // move the shared position, so the checks below must run from left to right.
    const auto digits = [&](std::size_t least, std::size_t most) {
        std::size_t n = 0;
        while (p < s.size() && n < most && std::isdigit(static_cast<unsigned char>(s[p])))
            ++p, ++n;
        return n >= least;
    };
    const auto dash = [&] { return p < s.size() && s[p++] == '-'; };
    return digits(4, 4) && dash() && digits(1, 2) && dash() && digits(1, 2) && p == s.size();
}

// Ends in "Z" or in an offset such as "+02:00" or "-0530".
bool namesZone(const std::string& s) {
    if (!s.empty() && s.back() == 'Z')
        return true;
    const auto digitAt = [&](std::size_t i) { return std::isdigit(static_cast<unsigned char>(s[i])) != 0; };
    const std::size_t n = s.size();
    // Tries the six characters of "+02:00" first, then the five of "-0530". The colon test keeps a
    // plain date from passing as an offset: "2025-03-07" ends in "-03-07", which has a sign but a
    // dash where the colon belongs. The minutes start one place later when there is a colon.
    for (std::size_t length : {6u, 5u}) {
        if (n < length)
            continue;
        const std::size_t b = n - length;
        if (s[b] != '+' && s[b] != '-')
            continue;
        const bool colon = length == 6;
        if (colon && s[b + 3] != ':')
            continue;
        const std::size_t m = b + (colon ? 4 : 3);
        if (digitAt(b + 1) && digitAt(b + 2) && digitAt(m) && digitAt(m + 1))
            return true;
    }
    return false;
}

}  // namespace

// Builds the number from the day without dashes and the microseconds within the current second,
// such as PO-20250307-123456. If the shop already has that number, another is tried, up to 1000
// times, before giving up.
std::string PurchaseOrderController::nextPoNumber(Db& db, std::int64_t tenantId) {
    const TimePoint t = now();
    const long long micros =
        std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
    std::string day = dbDateText(t);
    std::erase(day, '-');
    for (long long k = 0; k < 1000; ++k) {
        // Each further try moves on by 7919 and wraps at a million: after 995000 comes 2919,
        // printed as 02919. Five digits is the least width, so larger values print with six.
        long long n = (micros + k * 7919) % 1'000'000;
        // In C++ the remainder of a negative count is negative.
        if (n < 0)
            n += 1'000'000;
        char buf[48];
        std::snprintf(buf, sizeof buf, "PO-%s-%05lld", day.c_str(), n);
        if (db.selectOne("SELECT 1 FROM purchase_orders WHERE tenant_id = ? AND po_number = ?",
                         Json::array({tenantId, buf}))
                .is_null()) {
            return buf;
        }
    }
    throw HttpAbort(500, "Could not make a purchase order number. Try again.");
}

// Brings the forms a date may be typed in to one dashed form with a time, so that stored expiry
// dates sort properly as text. The forms are tried in turn: bare date, date with time, then what
// the date rule accepts besides. Text that none of them can read is returned unchanged, and null
// stays null.
Json PurchaseOrderController::normaliseExpiryDate(const Json& value) {
    if (value.is_null())
        return value;
    const std::string text = asText(value);
    // "2025-3-7" becomes "2025-03-07 00:00:00". The parts are padded but never pass through a time
    // zone, so the day cannot shift.
    if (isBareDate(text)) {
        int y = 0, m = 0, d = 0;
        std::sscanf(text.c_str(), "%d-%d-%d", &y, &m, &d);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d 00:00:00", y, m, d);
        return buf;
    }
    std::string iso = text;
    // A time without a zone is read as UTC: "2025-03-07 10:00" becomes "2025-03-07T10:00Z". Text
    // that names its own zone goes to the parser as typed.
    if (!namesZone(iso)) {
        std::replace(iso.begin(), iso.end(), ' ', 'T');
        iso += "Z";
    }
    if (const auto t = parseDateOrNull(iso))
        return dbTimestamp(*t);
    // A date the date rule accepts without dashes (20250307) is still a date: kept as typed it
    // would sort after every dashed date and never reach the expiry report.
    if (const auto day = dateInputText(value))
        return *day + " 00:00:00";
    return text;
}

Json PurchaseOrderController::index(RequestContext& ctx) {
    const Json params = Json::array({ctx.tenantId()});
    Json orders = selectCast(ctx.db, "purchase_orders",
                             "SELECT * FROM purchase_orders WHERE tenant_id = ? AND is_deleted = 0 ORDER BY "
                             "created_at DESC, id DESC",
                             params, 2);
    // This condition must choose the same orders as the query above, or some would come out
    // without their supplier and lines.
    return Json{
        {"data", fullOrders(ctx.db, std::move(orders), "po.tenant_id = ? AND po.is_deleted = 0", params)}};
}

Json PurchaseOrderController::show(RequestContext& ctx) {
    const Json order = findOrderOrFail(ctx);
    // A single order goes through the same assembly as an array of one, so both views have the
    // same shape.
    return Json{{"data", fullOrders(ctx.db, Json::array({castRow("purchase_orders", order)}), "po.id = ?",
                                    Json::array({order["id"]}))[0]}};
}

Json PurchaseOrderController::store(RequestContext& ctx) {
    const std::int64_t tenant = ctx.tenantId();
    const Json input = ctx.validate(Rules{
        {"supplier_id",
         RuleList{"required", "integer", idOfShop(ctx.db, "suppliers", tenant, "supplier id")}},
        {"lines", "required|array|min:1"},
        {"lines.*.product_variant_id", "required|integer"},
        {"lines.*.quantity_ordered", "required|numeric|min:0.001"},
        {"lines.*.unit_cost", "required|numeric|min:0"},
    });
    const Json& lines = input["lines"];
    requireShopVariants(ctx.db, tenant, lines);
    // The branch is fixed on the order here. Receiving books the goods into the order's branch,
    // not into that of the user who receives them.
    const Json branch = ctx.branchId();
    if (branch.is_null())
        throw HttpAbort(422, "Your user has no branch, so there is nowhere to receive an order.");

    double subtotal = 0;
    for (const Json& line : lines)
        subtotal += toDouble(line["quantity_ordered"]) * toDouble(line["unit_cost"]);
    // Checked before the transaction opens, so a total out of bounds writes nothing. Lines of 3 at
    // 2.50 and 2 at 4 make 15.50.
    requireWithinBound(subtotal, "lines", "order total");
    const auto id = ctx.db.transaction([&] {
        // The number is picked inside the transaction that inserts the order, so finding a free
        // one and using it stay together.
        Json order{{"tenant_id", tenant},
                   {"branch_id", branch},
                   {"supplier_id", toInt(input["supplier_id"])},
                   {"po_number", nextPoNumber(ctx.db, tenant)},
                   {"status", "ordered"},
                   {"subtotal", subtotal},
                   {"created_by", ctx.userId()}};
        order.update(ctx.timestamps());
        const auto orderId = ctx.db.insert("purchase_orders", order);
        // Each line starts with nothing received; receive counts it up towards the ordered
        // quantity.
        for (const Json& line : lines) {
            ctx.db.insert("purchase_order_lines",
                          Json{{"purchase_order_id", orderId},
                               {"product_variant_id", toInt(line["product_variant_id"])},
                               {"quantity_ordered", toDouble(line["quantity_ordered"])},
                               {"quantity_received", 0},
                               {"unit_cost", toDouble(line["unit_cost"])}});
        }
        return orderId;
    });
    Json order = rowOnly("purchase_orders", ctx.db.find("purchase_orders", id),
                         {"id", "tenant_id", "branch_id", "supplier_id", "po_number", "status", "subtotal",
                          "created_by", "created_at", "updated_at"});
    // These lines are cast but carry no nested variant or product, unlike those of index and show.
    order["lines"] = castRows("purchase_order_lines", linesOf(ctx.db, id));
    return Json{{"data", std::move(order)}};
}

Json PurchaseOrderController::receive(RequestContext& ctx) {
    const Json order = findOrderOrFail(ctx);
    const Json input = ctx.validate(Rules{
        {"lines", "required|array|min:1"},
        {"lines.*.line_id", "required|integer"},
        {"lines.*.quantity", "required|numeric|min:0.001"},
        {"lines.*.batch_number", "nullable|string|max:100"},
        {"lines.*.expiry_date", "nullable|date"},
    });
    Db& db = ctx.db;
    const Json orderId = order["id"];
    db.transaction([&] {
        // Each entry is booked in full before the next is looked at, so one line can be split over
        // several batches: 10 ordered and received as 6 and 4 makes two batches and closes the
        // line.
        for (const Json& entry : input["lines"]) {
            const std::int64_t lineId = toInt(entry["line_id"]);
            // The order id in the condition keeps an entry from booking goods on another order's
            // line.
            const Json line =
                db.selectOne("SELECT * FROM purchase_order_lines WHERE purchase_order_id = ? AND id = ?",
                             Json::array({orderId, lineId}));
            if (line.is_null()) {
                throw HttpAbort(404, "No query results for model [App\\Models\\PurchaseOrderLine] " +
                                         std::to_string(lineId));
            }
            const double quantity = toDouble(entry["quantity"]);
            // Earlier entries of this request are already written, so a line named twice is
            // checked against what the first entry left.
            const double outstanding =
                roundPlaces(3, quantity3(line["quantity_ordered"]) - quantity3(line["quantity_received"]));
            // With 10 ordered and 7.5 received, 2.5 is outstanding: 2.5004 rounds to 2.5 and
            // passes, while 2.501 is refused.
            if (roundPlaces(3, quantity) > outstanding) {
                throw HttpAbort(422, "Cannot receive more than the " + trimQuantityZeros(outstanding) +
                                         " units still outstanding on line " + asText(line["id"]) + ".");
            }
            const std::string stamp = dbTimestamp(now());
            // Rounded once and used for both the batch and the bill, so the two rest on the same
            // unit cost.
            const double unitCost = roundMoney(toDouble(line["unit_cost"]));
            // The batch starts with its whole quantity remaining; drawFromBatches lowers that
            // figure later and leaves quantity_received alone.
            db.insert("stock_batches",
                      Json{{"branch_id", order["branch_id"]},
                           {"product_variant_id", line["product_variant_id"]},
                           {"supplier_id", order["supplier_id"]},
                           {"batch_number", entry.value("batch_number", Json())},
                           {"expiry_date", normaliseExpiryDate(entry.value("expiry_date", Json()))},
                           {"quantity_received", quantity},
                           {"quantity_remaining", quantity},
                           {"unit_cost", unitCost},
                           {"received_at", stamp},
                           {"created_at", stamp},
                           {"updated_at", stamp}});
            db.execute(
                "UPDATE purchase_order_lines SET quantity_received = quantity_received + ? WHERE id = ?",
                Json::array({quantity, line["id"]}));

            // One bill per received line; a value that is 0 at the shop's decimals bills nothing.
            const double value = roundMoney(quantity * unitCost);
            requireWithinBound(value, "lines", "received value");
            // An order without a supplier still brings in stock, but there is nobody to owe.
            if (!order["supplier_id"].is_null() && value > 0) {
                // The balance is asked for again at each bill, after the bills of earlier entries
                // have been written.
                requireWithinBound(
                    SupplierAccountController::balanceOwed(db, ctx.tenantId(), order["supplier_id"]) + value,
                    "lines", "amount owed to the supplier");
                db.insert("supplier_ledger", Json{{"tenant_id", ctx.tenantId()},
                                                  {"supplier_id", order["supplier_id"]},
                                                  {"kind", "bill"},
                                                  {"amount", value},
                                                  {"reference", asText(order["po_number"])},
                                                  {"po_id", orderId},
                                                  {"entry_date", stamp},
                                                  {"user_id", ctx.userId()},
                                                  {"created_at", stamp}});
            }

            Json levelId =
                db.scalar("SELECT id FROM stock_levels WHERE branch_id = ? AND product_variant_id = ?",
                          Json::array({order["branch_id"], line["product_variant_id"]}));
            // A variant's first delivery to a branch makes its stock row. It starts at zero
            // because the update below adds the quantity.
            if (levelId.is_null()) {
                levelId = db.insert("stock_levels", Json{{"branch_id", order["branch_id"]},
                                                         {"product_variant_id", line["product_variant_id"]},
                                                         {"quantity_on_hand", 0},
                                                         {"reorder_level", 0},
                                                         {"created_at", stamp},
                                                         {"updated_at", stamp}});
            }
            // Read by id at this point, the figure serves a row just made as well as one found,
            // and it includes what earlier entries added for the same variant.
            requireWithinBound(toDouble(db.scalar("SELECT quantity_on_hand FROM stock_levels WHERE id = ?",
                                                  Json::array({levelId}))) +
                                   quantity,
                               "lines", "stock on hand");
            db.execute(
                "UPDATE stock_levels SET quantity_on_hand = quantity_on_hand + ?, updated_at = ? WHERE id = "
                "?",
                Json::array({quantity, stamp, levelId}));
        }

        // Judged over all lines of the order, not just those in this request, and read after the
        // updates above. Two lines of 5 with 5 and 3 received give "partially_received".
        bool complete = true;
        for (const Json& line : db.select("SELECT * FROM purchase_order_lines WHERE purchase_order_id = ?",
                                          Json::array({orderId}))) {
            // Both sides are rounded because 0.7 and 0.1 received add up to slightly under 0.8 in
            // floating point, which would keep a line of 0.8 open.
            complete =
                complete && quantity3(line["quantity_received"]) >= quantity3(line["quantity_ordered"]);
        }
        db.update("purchase_orders", orderId,
                  Json{{"status", complete ? "received" : "partially_received"},
                       {"updated_at", dbTimestamp(now())}});
    });
    // Read back after the transaction, so the reply shows the new status and received quantities.
    Json reply = castRow("purchase_orders", db.find("purchase_orders", orderId));
    reply["lines"] = castRows("purchase_order_lines", linesOf(db, orderId));
    return Json{{"data", std::move(reply)}};
}

}  // namespace mw

/*
 * Builds the JSON a receipt is printed from out of one stored sale or return row; the database is
 * only read here. saleReceiptJson loads the shop, lines, payments, cashier and customer, then
 * fills the reply key by key. Sale lines pass through receiptLineJson, which takes the name from
 * lineItemName and the note from lineCustomFieldText. Optional parts such as extras, tax number,
 * QR text, service charge and rounding are left out of the reply when they do not apply, so a
 * reader must test for the key.
 */
#include "backend/sales/sales/SaleReceipt.h"

#include "backend/catalog/products/MediaController.h"
#include "backend/sales/pricing/SaleSettings.h"
#include "backend/sales/sales/SaleJson.h"
#include "core/api/RequestContext.h"
#include "core/db/Db.h"
#include "core/values/NumberText.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

#include <cmath>

namespace mw {

namespace {

// Amounts in the reply are numbers: whole ones without a fraction.
Json numberJson(const Json& v) {
    // Below 9e15 a double still holds whole numbers exactly and the cast to int64 is in range.
    // 12.0 goes out as 12 and 12.5 stays 12.5; a larger value or NaN fails the test and stays a
    // double.
    const double d = toDouble(v);
    if (std::trunc(d) == d && std::fabs(d) < 9e15)
        return Json(static_cast<std::int64_t>(d));
    return Json(d);
}

// Rounds before the whole-number test, so a sum that drifted to 9.999999999 goes out as 10 and not
// as a long fraction.
Json moneyJson(double x) {
    return numberJson(Json(roundPlaces(moneyPlaces(), x)));
}

// The extra fields of one entity that go on receipts and hold a value, in their order.
Json receiptFields(RequestContext& ctx, const std::string& entity, const Json& entityId) {
    // The parameters follow the order of the question marks in the text: the entity's id belongs
    // to the join and so comes before the tenant and the entity.
    return ctx.db.select(
        "SELECT f.label AS label, v.value AS value FROM custom_fields f "
        "JOIN custom_field_values v ON v.field_id = f.id AND v.entity_id = ? "
        "WHERE f.tenant_id = ? AND f.entity = ? AND f.on_receipt = 1 AND f.is_deleted = 0 "
        "AND v.value IS NOT NULL AND v.value <> '' ORDER BY f.sort_order, f.id",
        Json::array({entityId, ctx.tenantId(), entity}));
}

// A line without a product_variant_id looks up a null id, which no row equals in SQL.
Json productIdOfLine(RequestContext& ctx, const Json& line) {
    return ctx.db.scalar("SELECT product_id FROM product_variants WHERE id = ?",
                         Json::array({line.value("product_variant_id", Json())}));
}

Json receiptLineJson(RequestContext& ctx, const Json& line) {
    Json out = Json::object();
    out["name"] = lineItemName(ctx, line);
    out["quantity"] = numberJson(line["quantity"]);
    out["unit_price"] = numberJson(line["unit_price"]);
    out["line_total"] = numberJson(line["line_total"]);
    // The note key is absent, not null, when the product has no filled receipt field.
    if (Json note = lineCustomFieldText(ctx, line); !note.is_null())
        out["note"] = std::move(note);
    const Json modifiers = storedModifierList(line.value("modifiers", Json()));
    if (modifiers.is_array() && !modifiers.empty()) {
        Json list = Json::array();
        // An option that is not an object still gets an entry, with a null name, so the printed
        // list is as long as the stored one.
        for (const Json& option : modifiers)
            list.push_back(Json{{"name", option.is_object() ? option.value("name", Json()) : Json()}});
        out["modifiers"] = std::move(list);
    }
    return out;
}

}  // namespace

// Reads the product's present name, so a receipt printed again after a rename shows the new one.
std::string lineItemName(RequestContext& ctx, const Json& line) {
    const Json productId = productIdOfLine(ctx, line);
    if (productId.is_null())
        return "Item";
    const Json name = ctx.db.scalar("SELECT name FROM products WHERE id = ?", Json::array({productId}));
    if (name.is_null())
        return "Item";
    return asText(name);
}

Json lineCustomFieldText(RequestContext& ctx, const Json& line) {
    const Json productId = productIdOfLine(ctx, line);
    if (productId.is_null())
        return Json();
    const Json fields = receiptFields(ctx, "product", productId);
    if (fields.empty())
        return Json();
    std::string text;
    // The separator goes in before a field once there is text, so neither end carries a comma:
    // "Size: M, Colour: red".
    for (const Json& f : fields) {
        if (!text.empty())
            text += ", ";
        text += asText(f["label"]) + ": " + asText(f["value"]);
    }
    return Json(text);
}

void appendTlvField(std::vector<std::uint8_t>& bytes, std::uint8_t tag, const std::string& value) {
    // The length has to fit one byte. With 254 ASCII bytes followed by a three-byte character,
    // kept starts at 255, value[255] is a continuation byte, and the step back to 254 drops that
    // character whole. Reading value[kept] is in bounds because the value has at least 256 bytes
    // here.
    std::size_t kept = value.size();
    if (kept > 255) {
        kept = 255;
        // Step back over continuation bytes so the cut falls before a character's first byte.
        while (kept > 0 && (static_cast<unsigned char>(value[kept]) & 0xC0) == 0x80)
            --kept;
    }
    bytes.push_back(tag);
    bytes.push_back(static_cast<std::uint8_t>(kept));
    bytes.insert(bytes.end(), value.begin(), value.begin() + static_cast<std::ptrdiff_t>(kept));
}

// The time is the second parameter but goes out as tag 3, after the tax number. All three are
// strings, so the compiler will not notice a swapped argument. A seller "Cafe" starts the bytes as
// 01 04 43 61 66 65.
std::string eInvoiceQrPayload(const std::string& seller, const std::string& timestamp,
                              const std::string& taxNumber, const Json& total, const Json& tax) {
    std::vector<std::uint8_t> bytes;
    appendTlvField(bytes, 1, seller);
    appendTlvField(bytes, 2, taxNumber);
    appendTlvField(bytes, 3, timestamp);
    // Both amounts ask for 2 decimal places, whatever moneyPlaces() gives for the rest of the
    // receipt.
    appendTlvField(bytes, 4, asText(decimalText(Json(toDouble(total)), 2)));
    appendTlvField(bytes, 5, asText(decimalText(Json(toDouble(tax)), 2)));
    return MediaController::encodeBase64(bytes);
}

// The columns read with [] must be in the sale row. customer_id, return_reason, service_charge and
// rounding are read with value() and may be missing.
Json saleReceiptJson(RequestContext& ctx, const Json& sale) {
    const Json saleId = sale["id"];
    const Json shop = ctx.db.find("tenants", sale["tenant_id"]);
    const Json lines =
        ctx.db.select("SELECT * FROM sale_lines WHERE sale_id = ? ORDER BY id", Json::array({saleId}));
    const Json payments =
        ctx.db.select("SELECT * FROM payments WHERE sale_id = ? ORDER BY id", Json::array({saleId}));
    const Json cashier = sale["cashier_id"].is_null() ? Json() : ctx.db.find("users", sale["cashier_id"]);
    const Json customerId = sale.value("customer_id", Json());
    const Json customer = customerId.is_null() ? Json() : ctx.db.find("customers", customerId);
    // A customer id whose row is not found counts as no customer: no extras, no points and a null
    // name.
    const bool hasCustomer = customer.is_object();
    const Json extras = hasCustomer ? receiptFields(ctx, "customer", customerId) : Json::array();
    // A tax number of blanks only becomes empty, which drops both the tax number and the QR text
    // below.
    const std::string taxNumber(trimBlanks(readAppSetting(ctx, "shop.tax_number").value_or("")));
    const Json country = ctx.db.scalar("SELECT country_code FROM shop_profile WHERE tenant_id = ?",
                                       Json::array({sale["tenant_id"]}));
    const bool isSale = asText(sale["sale_type"]) == "sale";
    const Json date = isoTimestamp(sale["sale_date"]);
    // The rows looked up above may be null, and value() throws on anything but an object; this
    // gives null instead.
    const auto field = [](const Json& row, const char* key) {
        return row.is_object() ? row.value(key, Json()) : Json();
    };

    Json out = Json::object();
    out["shop"] = Json{{"name", field(shop, "name")},
                       {"address", field(shop, "address")},
                       {"currency_symbol", field(shop, "currency_symbol")},
                       {"header", field(shop, "receipt_header")},
                       {"footer", field(shop, "receipt_footer")}};
    if (!extras.empty())
        out["extras"] = extras;
    if (!taxNumber.empty())
        out["tax_number"] = taxNumber;
    // The QR text needs a Saudi shop with a tax number, and a sale rather than a return. Its total
    // is grand_total, before any cash rounding.
    if (!country.is_null() && asText(country) == "SA" && !taxNumber.empty() && isSale)
        out["qr"] = eInvoiceQrPayload(asText(field(shop, "name")), date.is_null() ? "" : asText(date),
                                      taxNumber, sale["grand_total"], sale["tax_total"]);
    out["invoice"] = sale["invoice_number"];
    out["type"] = sale["sale_type"];
    out["reason"] = sale.value("return_reason", Json());
    out["date"] = date;
    out["cashier"] = field(cashier, "name");
    out["customer"] = field(customer, "name");
    Json lineList = Json::array();
    for (const Json& line : lines)
        lineList.push_back(receiptLineJson(ctx, line));
    out["lines"] = std::move(lineList);
    out["subtotal"] = numberJson(sale["subtotal"]);
    out["discount"] = numberJson(sale["discount_total"]);
    out["tax"] = numberJson(sale["tax_total"]);
    out["total"] = numberJson(sale["grand_total"]);
    const double serviceCharge = toDouble(sale.value("service_charge", Json(0)));
    if (serviceCharge != 0)
        out["service_charge"] = numberJson(Json(serviceCharge));
    const double rounding = toDouble(sale.value("rounding", Json(0)));
    // With a grand_total of 10.02 and a rounding of -0.02, total stays 10.02 and amount_due
    // becomes 10.
    if (rounding != 0) {
        out["rounding"] = numberJson(Json(rounding));
        out["amount_due"] = moneyJson(toDouble(sale["grand_total"]) + rounding);
    }
    // This is the balance in the customer's row now, not the one at the time of the sale.
    if (hasCustomer && readAppSetting(ctx, "loyalty.enabled").value_or("") == "1")
        out["loyalty_points"] = toInt(customer.value("loyalty_points", Json(0)));
    Json paymentList = Json::array();
    double paid = 0;
    double amounts = 0;
    for (const Json& p : payments) {
        const Json tendered = p.value("tendered", Json());
        paymentList.push_back(Json{{"method", p["method"]},
                                   {"amount", numberJson(p["amount"])},
                                   {"tendered", tendered.is_null() ? Json() : numberJson(tendered)}});
        // A payment without a tendered figure counts with its amount. Cash of 20 tendered for
        // 17.50 and a card payment of 5 give paid 25 and amounts 22.50, so the change is 2.50.
        paid += toDouble(tendered.is_null() ? p["amount"] : tendered);
        amounts += toDouble(p["amount"]);
    }
    out["payments"] = std::move(paymentList);
    const double paidRounded = roundPlaces(moneyPlaces(), paid);
    out["paid"] = moneyJson(paid);
    // A return shows no change, and a tendered sum below the amounts shows 0 rather than a
    // negative figure.
    const double change = isSale ? roundPlaces(moneyPlaces(), paidRounded - amounts) : 0.0;
    out["change"] = moneyJson(change < 0 ? 0.0 : change);
    return out;
}

}  // namespace mw

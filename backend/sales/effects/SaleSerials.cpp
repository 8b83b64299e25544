/*
 * Ties serial numbers to the sale lines that sold them. Before the sale is written,
 * checkLineSerials reads the product's settings, has validateSerials clean and test the input, and
 * leaves the serials and warranty months on the priced line. Once the line is stored,
 * recordSoldSerials turns those into "sold" rows with an end date from warrantyUntil. A later
 * return calls markReturnedSerials, which moves rows from "sold" to "returned"; since
 * validateSerials refuses only "sold" rows, such a serial can then be sold again.
 */
#include "backend/sales/effects/SaleSerials.h"

#include "backend/catalog/InputText.h"
#include "backend/sales/pricing/LinePricing.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/db/Db.h"
#include "core/values/LocalDays.h"
#include "core/values/Numbers.h"

#include <cmath>
#include <cstdio>

namespace mw {

namespace {

// A serial sent as a JSON number is taken by its encoded text, so 12345 and "12345" give the same
// serial and count as duplicates of each other. Null gives an empty text, which validateSerials
// drops.
std::string serialText(const Json& item) {
    if (item.is_string())
        return trimmedText(item);
    if (item.is_null())
        return "";
    return trimmedText(Json(encodeJson(item)));
}

}  // namespace

SerialSettings productSerialSettings(RequestContext& ctx, std::int64_t productId) {
    const Json row =
        ctx.db.selectOne("SELECT track_serial, warranty_months FROM product_extra WHERE product_id = ?",
                         Json::array({productId}));
    if (row.is_null())
        return {};
    return {toInt(row["track_serial"]) == 1, static_cast<int>(toInt(row["warranty_months"]))};
}

std::vector<std::string> validateSerials(RequestContext& ctx, int n, const Json& serials, double quantity,
                                         const std::set<std::string>& earlier) {
    const std::string label = "Line " + std::to_string(n) + ": ";
    std::vector<std::string> out;
    if (serials.is_array()) {
        for (const Json& item : serials) {
            std::string text = serialText(item);
            if (!text.empty())
                out.push_back(std::move(text));
        }
    }
    // Whole quantities are settled first, so the count below can be compared exactly and the
    // number in its message loses nothing in the cast. Blank entries are already gone: a quantity
    // of 2 with "A1" and " " counts as one serial and is refused.
    abortIf(std::floor(quantity) != quantity, 422,
            label + "an item with serial numbers is sold one at a time.");
    abortIf(static_cast<double>(out.size()) != quantity, 422,
            label + "enter " + std::to_string(static_cast<long long>(quantity)) +
                " serial number(s), one for each item.");
    std::set<std::string> inLine;
    // A failed insert means a repeat within this line, and a hit in `earlier` means a repeat from
    // a previous line. The database test below can't catch either, because nothing of this sale is
    // recorded yet.
    for (const std::string& serial : out)
        abortIf(!inLine.insert(serial).second || earlier.count(serial) > 0, 422,
                label + "the same serial number is entered twice.");
    for (const std::string& serial : out)
        abortIf(
            !ctx.db
                 .scalar(
                     "SELECT 1 FROM serial_numbers WHERE tenant_id = ? AND serial = ? AND status = 'sold'",
                     Json::array({ctx.tenantId(), serial}))
                 .is_null(),
            422, "The serial number " + serial + " has already been sold.");
    return out;
}

void checkLineSerials(RequestContext& ctx, PricedLine& line, const Json& requestLine, int n,
                      std::set<std::string>& seen) {
    const SerialSettings settings = productSerialSettings(ctx, line.productId);
    if (!settings.tracksSerials)
        return;
    line.serials = validateSerials(ctx, n, lineSerials(requestLine), line.quantity, seen);
    line.warrantyMonths = settings.warrantyMonths;
    // Added only after validation, since validateSerials reads `seen` as the earlier lines; adding
    // them sooner would make the line clash with itself.
    seen.insert(line.serials.begin(), line.serials.end());
}

Json warrantyUntil(const std::string& saleTimestamp, int months) {
    if (months < 1)
        return nullptr;
    const std::string day = localDayOfStored(saleTimestamp).value_or(saleTimestamp.substr(0, 10));
    int year = 0, month = 0, dayOfMonth = 0;
    if (std::sscanf(day.c_str(), "%d-%d-%d", &year, &month, &dayOfMonth) != 3)
        return nullptr;
    // Months are counted from zero so that years carry over by plain division. For 2024-11-15 plus
    // 2 months the index is 2024 * 12 + 10 + 2 = 24300, which gives year 2025 and month 01. Adding
    // the day as an offset from the 1st keeps the date valid: 2024-01-31 plus 1 month is
    // 2024-02-01 plus 30 days, so 2024-03-02.
    const long long monthIndex = static_cast<long long>(year) * 12 + (month - 1) + months;
    char first[32];
    std::snprintf(first, sizeof first, "%04lld-%02lld-01", monthIndex / 12, monthIndex % 12 + 1);
    return addDays(first, dayOfMonth - 1) + " 00:00:00";
}

void recordSoldSerials(RequestContext& ctx, const Json& customerId, const std::string& timestamp,
                       std::int64_t productId, std::int64_t saleId, const std::vector<std::string>& serials,
                       std::int64_t variantId, int warrantyMonths) {
    const Json until = warrantyUntil(timestamp, warrantyMonths);
    for (const std::string& serial : serials) {
        // The delete goes by shop and serial whatever the status, so the insert leaves one row
        // that points to the latest sale.
        ctx.db.execute("DELETE FROM serial_numbers WHERE tenant_id = ? AND serial = ?",
                       Json::array({ctx.tenantId(), serial}));
        ctx.db.insert("serial_numbers", Json{{"tenant_id", ctx.tenantId()},
                                             {"product_id", productId},
                                             {"variant_id", variantId},
                                             {"serial", serial},
                                             {"sale_id", saleId},
                                             {"customer_id", customerId},
                                             {"sold_at", timestamp},
                                             {"warranty_until", until},
                                             {"status", "sold"}});
    }
}

// Call it once the return's own lines are stored, because the second sum reads them. With 3 units
// sold, a return of 1 leaves the serials as they are (3 is above 1.0005), and a further return of
// 2 marks them (3 is within 3.0005). TOTAL gives 0 and not null when no row matches, so the
// comparison holds for a variant with no returns too.
void markReturnedSerials(RequestContext& ctx, const Json& saleId) {
    ctx.db.execute(
        "UPDATE serial_numbers SET status = 'returned' "
        "WHERE tenant_id = ? AND sale_id = ? AND status = 'sold' AND "
        "(SELECT TOTAL(quantity) FROM sale_lines WHERE sale_id = serial_numbers.sale_id "
        "AND product_variant_id = serial_numbers.variant_id) <= "
        "(SELECT TOTAL(l.quantity) FROM sale_lines l JOIN sales s ON s.id = l.sale_id "
        "WHERE s.parent_sale_id = serial_numbers.sale_id AND s.sale_type = 'return' "
        "AND l.product_variant_id = serial_numbers.variant_id) + 0.0005",
        Json::array({ctx.tenantId(), saleId}));
}

}  // namespace mw

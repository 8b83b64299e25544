/*
 * Builds the records from the outside in: the list reader hands each sale to SaleRecord::fromJson,
 * which hands each entry of its lines to SaleLineRecord::fromJson. Lookups through valueOf treat
 * an absent key and a JSON null alike, so callers only have to check types. Nothing here catches,
 * so one bad sale or line abandons the whole list and no partial result is returned.
 */
#include "screens/checkout/history/SaleRecord.h"

#include "core/values/Numbers.h"
#include "core/values/Times.h"
#include "i18n/DayText.h"
#include "i18n/Translation.h"

#include <QLocale>

#include <chrono>
#include <stdexcept>
#include <string>

namespace mw {

namespace {

// A miss yields a reference to one shared null, so lookups can be nested: without product_variant,
// those of product and name end at that null too. A hit refers into map, which must outlive the
// result.
const Json& valueOf(const Json& map, const char* key) {
    static const Json none;
    if (!map.is_object())
        return none;
    const auto it = map.find(key);
    return it == map.end() ? none : *it;
}

// Only JSON integers pass: 12 is taken, while 12.0, "12", null and an absent key throw.
std::int64_t integerOf(const Json& map, const char* key, const char* what) {
    const Json& v = valueOf(map, key);
    if (!v.is_number_integer())
        throw std::invalid_argument(std::string("The ") + what + " has no valid " + key + ".");
    return v.get<std::int64_t>();
}

}  // namespace

SaleLineRecord SaleLineRecord::fromJson(const Json& line) {
    if (!line.is_object())
        throw std::invalid_argument("A sale line has an unexpected form.");
    SaleLineRecord r;
    r.id = integerOf(line, "id", "sale line");
    r.variantId = integerOf(line, "product_variant_id", "sale line");
    const Json& name = valueOf(valueOf(valueOf(line, "product_variant"), "product"), "name");
    r.name = name.is_string() ? QString::fromStdString(name.get<std::string>()) : mw::tr("Item");
    r.quantity = replyNumberAt(line, "quantity");
    r.returned = replyNumberAt(line, "returned_quantity");
    return r;
}

double SaleLineRecord::left() const {
    // Rounding to three places removes binary residue: 1.2 - 1.1 gives 0.09999999999999987, which
    // becomes 0.1.
    const double rest = roundPlaces(3, quantity - returned);
    return rest > 0 ? rest : 0.0;
}

SaleRecord SaleRecord::fromJson(const Json& sale) {
    if (!sale.is_object())
        throw std::invalid_argument("A sale has an unexpected form.");
    SaleRecord r;
    r.id = integerOf(sale, "id", "sale");
    const Json& invoice = valueOf(sale, "invoice_number");
    if (!invoice.is_string())
        throw std::invalid_argument("The sale has no valid invoice_number.");
    r.invoiceNumber = QString::fromStdString(invoice.get<std::string>());
    // Absent or null keeps the default; a value that is no string is kept as its JSON text, so 5
    // becomes "5" and is not taken for a return.
    if (const Json& type = valueOf(sale, "sale_type"); !type.is_null())
        r.saleType = type.is_string() ? QString::fromStdString(type.get<std::string>())
                                      : QString::fromStdString(type.dump());
    r.grandTotal = replyNumberAt(sale, "grand_total");

    const Json& date = valueOf(sale, "sale_date");
    // A date that is no string ends as nullopt, like text that does not parse, so one check covers
    // both.
    const auto when = date.is_string() ? parseDateOrNull(date.get<std::string>()) : std::nullopt;
    if (!when)
        throw std::invalid_argument("The sale " + invoice.get<std::string>() + " has no valid sale_date.");
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when->time_since_epoch()).count();
    r.saleDate = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);

    const Json& name = valueOf(valueOf(sale, "customer"), "name");
    if (name.is_string())
        r.customerName = QString::fromStdString(name.get<std::string>());

    const Json& lines = valueOf(sale, "lines");
    // Absent or null leaves the sale without lines; any other non-array throws.
    if (!lines.is_null()) {
        if (!lines.is_array())
            throw std::invalid_argument("The sale " + invoice.get<std::string>() +
                                        " has an unexpected lines value.");
        for (const Json& line : lines)
            r.lines.push_back(SaleLineRecord::fromJson(line));
    }
    return r;
}

std::vector<SaleRecord> saleRecordsFromReply(const Json& reply) {
    const Json& data = valueOf(reply, "data");
    if (!data.is_array())
        throw std::invalid_argument("The sales list has an unexpected form.");
    std::vector<SaleRecord> out;
    out.reserve(data.size());
    for (const Json& sale : data)
        out.push_back(SaleRecord::fromJson(sale));
    return out;
}

QString saleDateText(const QDateTime& saleDate) {
    return dayTimeText(saleDate.toLocalTime());
}

}  // namespace mw

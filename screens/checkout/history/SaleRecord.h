#pragma once
// One entry of the sales history as the screen reads it from GET "/sales": what the card shows
// and the lines a return can be made from. Reading is strict where a wrong value would send a
// wrong request (ids, invoice number, date) and lenient where a default is harmless.
#include "core/values/Json.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace mw {

struct SaleLineRecord {
    std::int64_t id = 0;  // the sale_line_id of a return
    QString name;         // "Item" when the product is unknown
    double quantity = 0;
    double returned = 0;  // what earlier returns of the sale took back of this line
    std::int64_t variantId = 0;

    // What can still be returned of the line, never below 0.
    double left() const;

    // Throws std::invalid_argument when the line's id or variant id is not an integer.
    static SaleLineRecord fromJson(const Json& line);
};

struct SaleRecord {
    std::int64_t id = 0;
    QString invoiceNumber;
    QString saleType = QStringLiteral("sale");
    double grandTotal = 0;
    QDateTime saleDate;  // in UTC; shown in local time
    std::optional<QString> customerName;
    std::vector<SaleLineRecord> lines;

    bool isReturn() const { return saleType == QStringLiteral("return"); }

    // Throws std::invalid_argument when a required value is missing or of the wrong type, or
    // when the sale date does not read.
    static SaleRecord fromJson(const Json& sale);
};

// The records of a GET "/sales" reply, in its order; throws std::invalid_argument when the reply
// has no "data" list or one of its sales does not read.
std::vector<SaleRecord> saleRecordsFromReply(const Json& reply);

// "Dec 16, 14:05" in local time, with English month names whatever the interface language.
QString saleDateText(const QDateTime& saleDate);

}  // namespace mw

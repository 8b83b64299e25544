/*
 * Builds held sales from a cart and carries them to and from the JSON text that is stored. Writing
 * goes from listToText() through toJson() to each line's own toJson(), and reading takes the same
 * path back. Reading checks as it goes and throws at the first bad element, so a caller gets a
 * complete list or an exception.
 */
#include "app/state/HeldSale.h"

#include "app/records/RecordJson.h"

#include <chrono>
#include <stdexcept>

namespace mw {

HeldSale HeldSale::ofCart(std::vector<CartLine> lines, std::optional<std::int64_t> customerId,
                          std::optional<std::string> customerName) {
    using namespace std::chrono;
    HeldSale held;
    held.id = std::to_string(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
    held.lines = std::move(lines);
    held.heldAt = QDateTime::currentDateTime();
    held.customerId = customerId;
    held.customerName = std::move(customerName);
    return held;
}

Json HeldSale::toJson() const {
    Json list = Json::array();
    for (const CartLine& line : lines)
        list.push_back(line.toJson());
    Json j = Json::object();
    j["id"] = id;
    j["lines"] = std::move(list);
    // The text carries no zone, so a sale read back under another time zone keeps its clock
    // reading but means another moment.
    j["heldAt"] = heldAt.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();
    j["customerId"] = customerId ? Json(*customerId) : Json(nullptr);
    j["customerName"] = customerName ? Json(*customerName) : Json(nullptr);
    return j;
}

HeldSale HeldSale::fromJson(const Json& map) {
    RecordJson::requireMap(map, "held sale");
    HeldSale sale;
    sale.id = RecordJson::requireText(map, "id");
    const auto lines = map.find("lines");
    if (lines == map.end() || !lines->is_array())
        throw std::invalid_argument("\"lines\" must be a list");
    for (const Json& line : *lines)
        sale.lines.push_back(CartLine::fromJson(line));
    const QString when = QString::fromStdString(RecordJson::requireText(map, "heldAt"));
    sale.heldAt = QDateTime::fromString(when, Qt::ISODateWithMs);
    if (!sale.heldAt.isValid())
        throw std::invalid_argument("\"heldAt\" must be a date and time");
    // Text without a zone was already read as local time; text ending in Z or an offset is
    // converted here, so 10:00Z becomes 12:00 at UTC+2.
    sale.heldAt = sale.heldAt.toLocalTime();
    sale.customerId = RecordJson::optionalInt(map, "customerId");
    sale.customerName = RecordJson::optionalText(map, "customerName");
    return sale;
}

std::string HeldSale::listToText(const std::vector<HeldSale>& sales) {
    Json list = Json::array();
    for (const HeldSale& sale : sales)
        list.push_back(sale.toJson());
    return encodeJson(list);
}

std::vector<HeldSale> HeldSale::listFromText(const std::string& text) {
    // With exceptions off, bad JSON comes back as a discarded value, so broken or empty text ends
    // in the same invalid_argument as a non-list. "[]" is valid and gives no sales.
    const Json list = Json::parse(text, nullptr, false);
    if (list.is_discarded() || !list.is_array())
        throw std::invalid_argument("the held sales are not a list");
    std::vector<HeldSale> sales;
    for (const Json& item : list)
        sales.push_back(fromJson(item));
    return sales;
}

}  // namespace mw

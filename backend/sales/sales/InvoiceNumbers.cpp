#include "backend/sales/sales/InvoiceNumbers.h"

#include "core/api/RequestContext.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

#include <cctype>

namespace mw {

namespace {

std::string padded(std::int64_t n) {
    std::string s = std::to_string(n);
    return s.size() < 5 ? std::string(5 - s.size(), '0') + s : s;
}

// The sequence of a number of ours, "INV-" + 8 digits + "-" + at least 5 digits; nothing
// (false) for null or any other text.
bool sequenceOf(const Json& number, std::int64_t& sequence) {
    if (number.is_null()) {
        sequence = 0;
        return true;
    }
    if (!number.is_string())
        return false;
    const std::string& t = number.get_ref<const std::string&>();
    if (t.size() < 18 || t.size() > 30 || t.compare(0, 4, "INV-") != 0 || t[12] != '-')
        return false;
    for (std::size_t i = 4; i < t.size(); ++i)
        if (i != 12 && !std::isdigit(static_cast<unsigned char>(t[i])))
            return false;
    return parseIntText(t.substr(13), sequence);
}

}  // namespace

std::string nextInvoiceNumber(RequestContext& ctx) {
    const std::string day = dbDateText(now());
    const std::string prefix = "INV-" + day.substr(0, 4) + day.substr(5, 2) + day.substr(8, 2) + "-";
    const Json tenant = ctx.tenantId();
    // Every number was the shop's count plus one when it was given, so the newest row's
    // sequence is the count; reading it is one index step where counting a shop's million
    // sales reads them all. Only a newest number of another form (older data) is counted.
    const Json newest =
        ctx.db.scalar("SELECT invoice_number FROM sales WHERE tenant_id = ? ORDER BY id DESC LIMIT 1",
                      Json::array({tenant}));
    std::int64_t sequence = 0;
    if (!sequenceOf(newest, sequence))
        sequence =
            toInt(ctx.db.scalar("SELECT COUNT(*) FROM sales WHERE tenant_id = ?", Json::array({tenant})));
    ++sequence;
    while (!ctx.db
                .scalar("SELECT 1 FROM sales WHERE tenant_id = ? AND invoice_number = ?",
                        Json::array({tenant, prefix + padded(sequence)}))
                .is_null())
        ++sequence;
    return prefix + padded(sequence);
}

}  // namespace mw

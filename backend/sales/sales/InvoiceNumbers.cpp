#include "backend/sales/sales/InvoiceNumbers.h"

#include "core/api/RequestContext.h"
#include "core/db/Db.h"
#include "core/db/Numbers.h"
#include "core/db/Times.h"

namespace mw {

namespace {

std::string padded(std::int64_t n) {
    std::string s = std::to_string(n);
    return s.size() < 5 ? std::string(5 - s.size(), '0') + s : s;
}

}  // namespace

std::string nextInvoiceNumber(RequestContext& ctx) {
    const std::string day = dbDateText(now());
    const std::string prefix = "INV-" + day.substr(0, 4) + day.substr(5, 2) + day.substr(8, 2) + "-";
    const Json tenant = ctx.tenantId();
    std::int64_t sequence =
        toInt(ctx.db.scalar("SELECT COUNT(*) FROM sales WHERE tenant_id = ?", Json::array({tenant}))) + 1;
    while (!ctx.db.scalar("SELECT 1 FROM sales WHERE tenant_id = ? AND invoice_number = ?",
                          Json::array({tenant, prefix + padded(sequence)}))
                .is_null())
        ++sequence;
    return prefix + padded(sequence);
}

}  // namespace mw

#include "backend/catalog/reports/ReportDateRange.h"

#include "backend/catalog/DateInput.h"
#include "backend/catalog/InputText.h"
#include "core/api/RequestContext.h"
#include "core/db/Clock.h"
#include "core/db/Times.h"

#include <chrono>

namespace mw {

namespace {

std::string queryDay(const RequestContext& ctx, const std::string& key, const std::string& fallback) {
    const auto it = ctx.request.query.find(key);
    if (it == ctx.request.query.end())
        return fallback;
    const std::string text = trimmedText(Json(it->second));
    if (text.empty())
        return fallback;
    return dateInputText(Json(text)).value_or(fallback);
}

}  // namespace

ReportDateRange reportDateRange(const RequestContext& ctx) {
    const TimePoint t = now();
    return ReportDateRange{queryDay(ctx, "from", dbDateText(t - std::chrono::hours(24 * 30))),
                           queryDay(ctx, "to", dbDateText(t))};
}

}  // namespace mw

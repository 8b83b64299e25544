/*
 * Settles the two days of a report and turns them into instants. Each end is parsed or defaulted
 * on its own; the range keeps only the local day texts, and its methods work out the bounds from
 * them at each call, half-open for SQL and closed for the reply.
 */
#include "backend/catalog/reports/ReportDateRange.h"

#include "backend/catalog/DateInput.h"
#include "backend/catalog/InputText.h"
#include "core/api/RequestContext.h"
#include "core/values/LocalDays.h"
#include "core/values/Times.h"

#include <algorithm>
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

std::string replyInstant(TimePoint t, const char* fraction) {
    std::string text = dbTimestamp(t);
    text[10] = 'T';
    return text + fraction;
}

}  // namespace

std::string ReportDateRange::fromStart() const {
    return localDayStart(fromDate);
}

std::string ReportDateRange::toBefore() const {
    return localDayEnd(toDate);
}

std::string ReportDateRange::replyFrom() const {
    return replyInstant(localDayStartTime(fromDate), ".000000Z");
}

std::string ReportDateRange::replyTo() const {
    // The last day of year 9999 ends where stored times do.
    const TimePoint end = std::min(localDayEndTime(toDate), kStoredTimesEnd);
    // With the next day beginning at 22:00:00, this gives 21:59:59.999999.
    return replyInstant(end - std::chrono::seconds(1), ".999999Z");
}

ReportDateRange reportDateRange(const RequestContext& ctx) {
    const std::string today = localToday();
    // A lone "to" more than thirty days back gives an empty range, as the default "from" counts
    // from today.
    return ReportDateRange{queryDay(ctx, "from", addDays(today, -30)), queryDay(ctx, "to", today)};
}

}  // namespace mw

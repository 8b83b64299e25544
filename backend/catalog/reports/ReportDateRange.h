#pragma once
// The range of days of a report or list: "from" and "to" of the query, or the last thirty days.
#include <string>

namespace mw {

class RequestContext;

// Both ends as UTC calendar days ("yyyy-MM-dd"); the range runs from 00:00:00 of the first day
// to 23:59:59 of the last. The order is not checked: a first day after the last is empty.
struct ReportDateRange {
    std::string fromDate;
    std::string toDate;

    // Bound into statements against stored time stamps.
    std::string fromStart() const { return fromDate + " 00:00:00"; }
    std::string toEnd() const { return toDate + " 23:59:59"; }
    // The reply's form of both ends.
    std::string replyFrom() const { return fromDate + "T00:00:00.000000Z"; }
    std::string replyTo() const { return toDate + "T23:59:59.999999Z"; }
};

// Each end is the day written in the query when it reads as a date (a time or zone after it
// is dropped, not converted, so the day does not depend on the computer's time zone); a
// missing, blank or unreadable value falls back to the UTC day of now minus 30 days and of now.
ReportDateRange reportDateRange(const RequestContext& ctx);

}  // namespace mw

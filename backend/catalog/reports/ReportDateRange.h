#pragma once
// The range of days of a report or list: "from" and "to" of the query, or the last thirty days.
#include <string>

namespace mw {

class RequestContext;

// Both ends are the shop's local calendar days ("yyyy-MM-dd"); the range runs from local
// midnight of the first day up to local midnight after the last. The order is not checked: a
// first day after the last is empty.
struct ReportDateRange {
    std::string fromDate;
    std::string toDate;

    // Bound into statements against stored UTC time stamps as "col >= ? AND col < ?".
    std::string fromStart() const;
    std::string toBefore() const;
    // The reply's form of both ends: the same instants in UTC, the last one a microsecond
    // before the next day begins.
    std::string replyFrom() const;
    std::string replyTo() const;
};

// Each end is the day written in the query when it reads as a date (a time or zone after it
// is dropped, not converted: the shop means its own calendar day); a missing, blank or
// unreadable value falls back to the local day thirty days ago and to today.
ReportDateRange reportDateRange(const RequestContext& ctx);

}  // namespace mw

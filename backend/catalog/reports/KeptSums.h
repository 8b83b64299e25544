#pragma once
// Sums of the counted sales kept per UTC day, per UTC month, per aligned block of 2 to 32 months
// and for all time, so that the
// dashboard and the range reports read a few rows per variant, cashier and payment method where
// they would read every sale line of the range.
//
// The buckets are UTC days, not the shop's local days: where a local day begins depends on the
// machine's zone when the report is read, and the replies must not change when it does. A range
// of local days is answered from the whole UTC blocks, months and days inside it plus the sale
// lines of the pieces at its two ends (less than a day each), read as they are. The sums are
// exact, so any grouping of them gives the figures one pass over the lines gives.
//
// Every change to a sale, its lines or its payments is noted in the change's own transaction by
// the database's triggers: a new sale is queued, a change to one already summed marks the sums
// for rebuilding. The queue is folded in, or the sums rebuilt, before any report reads them.
#include "backend/catalog/reports/SaleLineTotals.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace mw {

class Db;

namespace keptsums {

// What a kept row sums: kind and ref name the row within its bucket.
enum Family : int {
    kLines = 1,     // kind: sale type, ref: variant; count, quantity, line total, ex-tax
    kPayments = 2,  // kind: method of the payments of sales; count, amount
    kCashiers = 3,  // kind: sale type, ref: cashier; count, grand total, discount
};
// The sums each family keeps after its count.
int sumsOf(int family);

// Levels 3 to 7 hold aligned blocks of 2, 4, 8, 16 and 32 months, so that a year's range reads
// a few blocks where it would read each of its months.
enum Level : int { kAllTime = 0, kMonth = 1, kDay = 2 };
constexpr int kBlocks = 5;
constexpr int blockLevel(int n) {
    return kDay + n;
}

// A run of whole buckets of one level, [from, before) in their texts ("yyyy-MM-dd", "yyyy-MM" or
// a block's place, six digits).
struct Run {
    int level;
    std::string from, before;
    bool remove = false;  // taken out of the runs before it
};
// A range of stored UTC stamps [from, before): the runs the kept sums answer, and the pieces at
// its ends (stored stamps, [first, second)) that are read from the sales themselves.
struct Pieces {
    std::vector<Run> kept;
    std::vector<std::pair<std::string, std::string>> raw;
};
// Brings the sums up to date first. The whole range is raw when the kept sums cannot answer it
// (a sale whose stored date is not a date, or scanOnly()).
// With `complements`, a month mostly inside the range may be read whole, less the days of it
// outside (for sums that know how many rows went in, so that nothing is left standing); given
// the shop's line sums too (`tenant`), so may a block of months around the range's whole months.
Pieces piecesOf(Db& db, const std::string& from, const std::string& before, bool complements = false,
                std::int64_t tenant = 0);

// Whether the sums must be built afresh before a report reads them (marked, or more sales
// queued than are worth folding in one by one): seconds of work on a shop with years of trade.
bool needsBuilding(Db& db);
// Builds them afresh on db, a connection of the caller's own (a worker's), telling how far it
// is (0 to 1) as it goes. The sales are read under one read snapshot while nobody waits, then
// the sums are put in place in one short write, unless a summed sale was changed meanwhile:
// then it answers false and leaves them marked, for the next report to build as before. Sales
// added meanwhile stay queued. Answers true when nothing needed building.
bool buildAside(Db& db, const std::function<void(double done)>& progress = nullptr);
// Whether the kept sums answer all-time questions now (brings them up to date first).
bool answersAllTime(Db& db);

// The lines of a shop's counted sales in [from, before) added to `into`: with `netReturns`
// every sale type, returns negative; without, sales only.
void addRangeLines(Db& db, std::int64_t tenant, const std::string& from, const std::string& before,
                   bool netReturns, SaleLineTotals::Lines& into);
// The lines of every counted sale of type "sale" the shop ever made.
void addAllTimeSaleLines(Db& db, std::int64_t tenant, SaleLineTotals::Lines& into);

// The payments of a shop's counted sales of type "sale" in [from, before), by method.
struct MethodFigures {
    std::int64_t payments = 0;
    SaleLineTotals::Sum total;
};
std::map<std::string, MethodFigures> paymentsInRange(Db& db, std::int64_t tenant, const std::string& from,
                                                     const std::string& before);

// A shop's counted sales in [from, before) by cashier id; a cashier with sales of another type
// only is there with nothing counted.
struct CashierFigures {
    std::int64_t salesCount = 0, returnsCount = 0;
    SaleLineTotals::Sum salesTotal, returnsTotal, discounts;
};
std::map<std::int64_t, CashierFigures> cashiersInRange(Db& db, std::int64_t tenant, const std::string& from,
                                                       const std::string& before);

// Reports read every sale line instead of the kept sums while set: for comparing the two.
void setScanOnly(bool on);
bool scanOnly();

// The kept sums of a kind compared with sums rebuilt from the sales, then replaced by them.
struct Check {
    bool wasMarked = false;      // the sums were already marked for rebuilding
    std::int64_t rows = 0;       // rows rebuilt
    std::int64_t differing = 0;  // kept rows missing, extra or with other figures
    std::string firstDifference;
};
Check rebuildAndCompare(Db& db);

}  // namespace keptsums

}  // namespace mw

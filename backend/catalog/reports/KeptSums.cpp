#include "backend/catalog/reports/KeptSums.h"

#include "backend/catalog/reports/RowStream.h"
#include "core/db/Db.h"
#include "core/values/LocalDays.h"
#include "core/values/Numbers.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <unordered_map>

namespace mw::keptsums {

namespace {

using Kept = SaleLineTotals::Kept;

std::atomic<bool> scanOnly_{false};

// More queued sales than this are summed afresh from all sales rather than one by one.
constexpr std::int64_t kFoldLimit = 20000;

// The UTC day whose stored stamps, compared as texts the way the reports compare them, hold
// `stamp`: the date it begins with, or the day before when it sorts before that day's
// midnight. Nothing when it does not begin with a date.
std::optional<std::string> dayOfStamp(const std::string& stamp) {
    if (stamp.size() < 10)
        return std::nullopt;
    std::string day = stamp.substr(0, 10);
    if (!isDayText(day))
        return std::nullopt;
    if (stamp.compare(day + " 00:00:00") >= 0)
        return day;
    if (day == "0001-01-01")
        return std::nullopt;
    return addDays(day, -1);
}

// "yyyy-MM-dd HH:mm:ss" of a real day.
bool isStoredStamp(const std::string& s) {
    if (s.size() != 19 || s[10] != ' ' || s[13] != ':' || s[16] != ':' || !isDayText(s.substr(0, 10)))
        return false;
    for (const int i : {11, 12, 14, 15, 17, 18}) {
        if (s[static_cast<std::size_t>(i)] < '0' || s[static_cast<std::size_t>(i)] > '9')
            return false;
    }
    return true;
}

// The first day of the month after the one `day` falls in.
std::string nextMonthStart(const std::string& day) {
    int year = std::stoi(day.substr(0, 4));
    int month = std::stoi(day.substr(5, 2)) + 1;
    if (month > 12) {
        month = 1;
        ++year;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-01", year, month);
    return text;
}

// Months counted from year 0: "2025-03" and "2025-03-14" are 2025 * 12 + 2.
int monthIndex(const std::string& dayOrMonth) {
    return std::stoi(dayOrMonth.substr(0, 4)) * 12 + std::stoi(dayOrMonth.substr(5, 2)) - 1;
}

std::string monthText(int index) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d", index / 12, index % 12 + 1);
    return text;
}

// A block of 2^n months by its place among them, written so that blocks sort as texts.
std::string blockText(int index) {
    char text[32];
    std::snprintf(text, sizeof text, "%06d", index);
    return text;
}

struct EntryKey {
    std::string kind;
    std::int64_t ref;
    bool operator==(const EntryKey& o) const { return ref == o.ref && kind == o.kind; }
};
struct EntryHash {
    std::size_t operator()(const EntryKey& k) const {
        return std::hash<std::string>()(k.kind) ^ (static_cast<std::size_t>(k.ref) * 11400714819323198485ull);
    }
};
using Entries = std::unordered_map<EntryKey, Kept, EntryHash>;

struct BucketKey {
    int family;
    std::int64_t tenant;
    int level;
    std::string period;
};

// Where the sums of each bucket go once the bucket is complete.
class Sink {
  public:
    virtual ~Sink() = default;
    virtual void take(const BucketKey& bucket, Entries& entries) = 0;
};

[[noreturn]] void raise(Db& db) {
    throw SqliteError(sqlite3_errcode(db.handle()), sqlite3_errmsg(db.handle()));
}

// One statement prepared once and run again and again.
class Statement {
  public:
    Statement(Db& db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db.handle(), sql, -1, &stmt_, nullptr) != SQLITE_OK)
            raise(db);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    void bindKey(const BucketKey& b, const EntryKey& e) {
        sqlite3_reset(stmt_);
        sqlite3_bind_int(stmt_, 1, b.family);
        sqlite3_bind_int64(stmt_, 2, b.tenant);
        sqlite3_bind_int(stmt_, 3, b.level);
        sqlite3_bind_text(stmt_, 4, b.period.data(), static_cast<int>(b.period.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt_, 5, e.kind.data(), static_cast<int>(e.kind.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(stmt_, 6, e.ref);
    }
    void bindBucket(const BucketKey& b) {
        sqlite3_reset(stmt_);
        sqlite3_bind_int(stmt_, 1, b.family);
        sqlite3_bind_int64(stmt_, 2, b.tenant);
        sqlite3_bind_int(stmt_, 3, b.level);
        sqlite3_bind_text(stmt_, 4, b.period.data(), static_cast<int>(b.period.size()), SQLITE_TRANSIENT);
    }
    void bindBlob(int at, const std::string& bytes) {
        sqlite3_bind_blob(stmt_, at, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    }
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            raise(db_);
        return false;
    }
    sqlite3_stmt* get() const { return stmt_; }
    void reset() { sqlite3_reset(stmt_); }

  private:
    Db& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

const char* const kInsert =
    "INSERT INTO kept_sums (family, tenant_id, level, period, kind, ref, figures) VALUES (?, ?, ?, ?, ?, ?, "
    "?) "
    "ON CONFLICT (family, tenant_id, level, period, kind, ref) DO UPDATE SET figures = excluded.figures";

bool readFigures(sqlite3_stmt* st, int column, int family, Kept& into) {
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(st, column));
    return SaleLineTotals::readKept(bytes, static_cast<std::size_t>(sqlite3_column_bytes(st, column)),
                                    sumsOf(family), into);
}

void addKept(Kept& into, const Kept& more, int family) {
    into.count += more.count;
    for (int i = 0; i < sumsOf(family); ++i)
        into.sums[i].add(more.sums[i]);
}

// Writes each bucket's rows (into tables emptied first).
class Writer : public Sink {
  public:
    explicit Writer(Db& db) : insert_(db, kInsert) {}
    void take(const BucketKey& bucket, Entries& entries) override {
        // In key order, so that a bucket's rows lie in the table in the order they are read.
        std::vector<const Entries::value_type*> order;
        order.reserve(entries.size());
        for (const auto& entry : entries)
            order.push_back(&entry);
        std::sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
            return a->first.kind != b->first.kind ? a->first.kind < b->first.kind
                                                  : a->first.ref < b->first.ref;
        });
        for (const auto* entry : order) {
            const auto& [key, kept] = *entry;
            insert_.bindKey(bucket, key);
            bytes_.clear();
            SaleLineTotals::writeKept(kept, sumsOf(bucket.family), bytes_);
            insert_.bindBlob(7, bytes_);
            insert_.step();
            ++rows;
        }
    }
    std::int64_t rows = 0;

  private:
    Statement insert_;
    std::string bytes_;
};

// Adds each bucket's rows to those kept.
class Folder : public Sink {
  public:
    explicit Folder(Db& db)
        : find_(
              db,
              "SELECT figures FROM kept_sums WHERE family = ? AND tenant_id = ? AND level = ? AND period = ? "
              "AND kind = ? AND ref = ?"),
          insert_(db, kInsert) {}
    void take(const BucketKey& bucket, Entries& entries) override {
        for (auto& [key, kept] : entries) {
            find_.bindKey(bucket, key);
            if (find_.step()) {
                Kept stored;
                if (!readFigures(find_.get(), 0, bucket.family, stored))
                    throw std::runtime_error("a kept sum is damaged; rebuild the kept sums");
                addKept(kept, stored, bucket.family);
            }
            find_.reset();
            insert_.bindKey(bucket, key);
            bytes_.clear();
            SaleLineTotals::writeKept(kept, sumsOf(bucket.family), bytes_);
            insert_.bindBlob(7, bytes_);
            insert_.step();
        }
    }

  private:
    Statement find_, insert_;
    std::string bytes_;
};

bool sameKept(const Kept& a, const Kept& b, int family) {
    if (a.count != b.count)
        return false;
    for (int i = 0; i < sumsOf(family); ++i) {
        if (!a.sums[i].sameAs(b.sums[i]))
            return false;
    }
    return true;
}

std::string describe(const BucketKey& b, const EntryKey& e) {
    return "family " + std::to_string(b.family) + ", shop " + std::to_string(b.tenant) + ", level " +
           std::to_string(b.level) + ", period " + b.period + ", kind " + e.kind + ", ref " +
           std::to_string(e.ref);
}

// Compares each bucket's rows with those kept.
class Comparer : public Sink {
  public:
    explicit Comparer(Db& db)
        : bucketRows_(
              db,
              "SELECT kind, ref, figures FROM kept_sums WHERE family = ? AND tenant_id = ? AND level = ? "
              "AND period = ?") {}
    void take(const BucketKey& bucket, Entries& entries) override {
        Entries stored;
        bucketRows_.bindBucket(bucket);
        while (bucketRows_.step()) {
            sqlite3_stmt* st = bucketRows_.get();
            const auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            EntryKey key{kind ? std::string(kind, static_cast<std::size_t>(sqlite3_column_bytes(st, 0))) : "",
                         sqlite3_column_int64(st, 1)};
            Kept kept;
            if (!readFigures(st, 2, bucket.family, kept))
                differ(bucket, key);
            stored.emplace(std::move(key), std::move(kept));
        }
        seenStored += static_cast<std::int64_t>(stored.size());
        for (const auto& [key, kept] : entries) {
            const auto it = stored.find(key);
            if (it == stored.end() || !sameKept(kept, it->second, bucket.family))
                differ(bucket, key);
            if (it != stored.end())
                stored.erase(it);
        }
        for (const auto& [key, kept] : stored)
            differ(bucket, key);
    }
    void differ(const BucketKey& bucket, const EntryKey& key) {
        if (differing++ == 0)
            first = describe(bucket, key);
    }
    std::int64_t differing = 0, seenStored = 0;
    std::string first;

  private:
    Statement bucketRows_;
};

// Rows of one family gathered into their buckets: the stream comes in order of shop and stored
// date, so a day's or a month's bucket is complete when the next begins. A month's rows, once
// complete, go into the blocks of months that hold it.
class Gatherer {
  public:
    Gatherer(int family, Sink& sink) : family_(family), sink_(sink) {}

    void add(std::int64_t tenant, const std::string& stamp, std::string kind, std::int64_t ref,
             const RowStream::Number* numbers) {
        const std::optional<std::string> day = dayOfStamp(stamp);
        if (tenant != tenant_) {
            flushRuns(-1);
            tenant_ = tenant;
        }
        EntryKey key{std::move(kind), ref};
        addTo(allTime_[tenant][key], numbers);
        if (!day) {
            ++undated;
            return;
        }
        if (*day != day_) {
            flush(kDay, day_, dayEntries_);
            const int month = monthIndex(*day);
            if (month != month_)
                flushRuns(month);
            day_ = *day;
            month_ = month;
        }
        addTo(dayEntries_[key], numbers);
        addTo(monthEntries_[key], numbers);
    }

    void finish() {
        flushRuns(-1);
        for (auto& [tenant, entries] : allTime_)
            sink_.take(BucketKey{family_, tenant, kAllTime, "*"}, entries);
        allTime_.clear();
    }

    std::int64_t undated = 0;

  private:
    void addTo(Kept& kept, const RowStream::Number* numbers) {
        ++kept.count;
        for (int i = 0; i < sumsOf(family_); ++i)
            kept.sums[i].add(numbers[i], false);
    }
    void flush(int level, std::string& period, Entries& entries) {
        if (!entries.empty())
            sink_.take(BucketKey{family_, tenant_, level, period}, entries);
        entries.clear();
        period.clear();
    }
    // The day and month are complete; so is every block that does not hold `nextMonth` (-1:
    // none follows).
    void flushRuns(int nextMonth) {
        flush(kDay, day_, dayEntries_);
        if (month_ < 0)
            return;
        for (int b = 0; b < kBlocks; ++b) {
            Entries& block = blockEntries_[b];
            for (const auto& [key, kept] : monthEntries_) {
                Kept& into = block[key];
                into.count += kept.count;
                for (int i = 0; i < sumsOf(family_); ++i)
                    into.sums[i].add(kept.sums[i]);
            }
        }
        std::string month = monthText(month_);
        flush(kMonth, month, monthEntries_);
        for (int b = 0; b < kBlocks; ++b) {
            const int size = 1 << (b + 1);
            if (nextMonth < 0 || nextMonth / size != month_ / size) {
                std::string period = blockText(month_ / size);
                flush(blockLevel(b + 1), period, blockEntries_[b]);
            }
        }
        month_ = -1;
    }

    int family_;
    Sink& sink_;
    std::int64_t tenant_ = 0;
    std::string day_;
    int month_ = -1;
    Entries dayEntries_, monthEntries_;
    Entries blockEntries_[kBlocks];
    std::map<std::int64_t, Entries> allTime_;
};

// Gathers the counted sales that `salesFilter` (a condition on "s", or "") leaves, and answers
// how many of them have no stored date to bucket.
std::int64_t gather(Db& db, const std::string& salesFilter, Sink& sink,
                    const std::function<void(std::int64_t rowsRead)>& progress = nullptr) {
    struct Stream {
        int family;
        std::string sql;
    };
    const std::string order = " ORDER BY s.tenant_id, s.sale_date";
    const Stream streams[] = {
        {kLines,
         "SELECT s.tenant_id, s.sale_date, s.sale_type, sl.product_variant_id, sl.quantity, sl.line_total, "
         "sl.line_total - sl.tax_amount FROM sales s JOIN sale_lines sl ON sl.sale_id = s.id "
         "WHERE s.is_deleted = 0" +
             salesFilter + order},
        {kPayments,
         "SELECT s.tenant_id, s.sale_date, pm.method, 0, pm.amount FROM sales s JOIN payments pm ON "
         "pm.sale_id = s.id "
         "WHERE s.is_deleted = 0 AND s.sale_type = 'sale'" +
             salesFilter + order},
        {kCashiers,
         "SELECT s.tenant_id, s.sale_date, s.sale_type, s.cashier_id, s.grand_total, s.discount_total FROM "
         "sales s "
         "WHERE s.is_deleted = 0" +
             salesFilter + order},
    };
    std::int64_t undated = 0;
    std::int64_t read = 0;
    for (const Stream& stream : streams) {
        Gatherer gatherer(stream.family, sink);
        RowStream rows(db, stream.sql, Json::array());
        if (progress)
            progress(read);
        RowStream::Number numbers[3];
        const int sums = sumsOf(stream.family);
        while (rows.next()) {
            for (int i = 0; i < sums; ++i)
                numbers[i] = rows.number(4 + i);
            gatherer.add(rows.integer(0), rows.text(1), rows.text(2), rows.integer(3), numbers);
            if (progress && ++read % 8192 == 0)
                progress(read);
        }
        gatherer.finish();
        if (stream.family == kCashiers)
            undated = gatherer.undated;  // every counted sale once
    }
    return undated;
}

const char* const kQueued = " AND s.id IN (SELECT sale_id FROM kept_sums_queue)";

std::int64_t rebuildInTransaction(Db& db) {
    db.execute("DELETE FROM kept_sums");
    Writer writer(db);
    const std::int64_t undated = gather(db, "", writer);
    db.execute("DELETE FROM kept_sums_queue");
    db.execute("INSERT OR REPLACE INTO kept_sums_state (id, stale, undated) VALUES (1, 0, ?)",
               Json::array({undated}));
    return writer.rows;
}

void foldInTransaction(Db& db) {
    Folder folder(db);
    const std::int64_t undated = gather(db, kQueued, folder);
    db.execute("DELETE FROM kept_sums_queue");
    if (undated > 0)
        db.execute("UPDATE kept_sums_state SET undated = undated + ? WHERE id = 1", Json::array({undated}));
}

struct State {
    bool stale = true;
    std::int64_t queued = 0, undated = 0;
};

State readState(Db& db) {
    const Json row = db.selectOne(
        "SELECT stale, undated, (SELECT COUNT(*) FROM kept_sums_queue) AS queued FROM kept_sums_state WHERE "
        "id = 1");
    State s;
    if (row.is_null())
        return s;
    s.stale = toInt(row["stale"]) != 0;
    s.undated = toInt(row["undated"]);
    s.queued = toInt(row["queued"]);
    return s;
}

// The state once up to date; nothing when the sums cannot be brought up to date here (a read
// transaction of someone else's is open).
std::optional<State> upToDate(Db& db) {
    State s = readState(db);
    if (!s.stale && s.queued == 0)
        return s;
    if (db.transactionDepth() == 0 && !sqlite3_get_autocommit(db.handle()))
        return std::nullopt;
    try {
        db.transaction([&] {
            s = readState(db);
            if (s.stale || s.queued > kFoldLimit)
                rebuildInTransaction(db);
            else if (s.queued > 0)
                foldInTransaction(db);
            s = readState(db);
        });
    } catch (const SqliteError&) {
        // A database that cannot be written now (busy, read-only) still answers: from its sales.
        if (db.transactionDepth() > 0)
            throw;
        return std::nullopt;
    }
    return s;
}

// December of year 9999, the last month that has a "yyyy-MM" text.
constexpr int kLastMonth = 9999 * 12 + 11;

// One kept bucket of months [from, before) (month indexes) at its level.
struct Bucket {
    int level;
    int from, before;
    bool remove;
};

// The months [from, before) in the largest aligned blocks that fit.
std::vector<Bucket> alignedBuckets(int from, int before, bool remove) {
    std::vector<Bucket> out;
    for (int at = from; at < before;) {
        int n = kBlocks;
        while (n > 0 && (at % (1 << n) != 0 || at + (1 << n) > before))
            --n;
        out.push_back(Bucket{n == 0 ? kMonth : blockLevel(n), at, at + (1 << n), remove});
        at += 1 << n;
    }
    return out;
}

// The first and last month (indexes) that hold kept line sums of the shop; nothing when none do.
std::optional<std::pair<int, int>> monthsWithLines(Db& db, std::int64_t tenant) {
    const Json params = Json::array({kLines, tenant, kMonth});
    const Json first = db.scalar(
        "SELECT MIN(period) FROM kept_sums WHERE family = ? AND tenant_id = ? AND level = ?", params);
    const Json last = db.scalar(
        "SELECT MAX(period) FROM kept_sums WHERE family = ? AND tenant_id = ? AND level = ?", params);
    if (!first.is_string() || !last.is_string() || first.get_ref<const std::string&>().size() != 7 ||
        last.get_ref<const std::string&>().size() != 7)
        return std::nullopt;
    return std::pair{monthIndex(first.get<std::string>()), monthIndex(last.get<std::string>())};
}

}  // namespace

int sumsOf(int family) {
    return family == kLines ? 3 : family == kPayments ? 1 : 2;
}

void setScanOnly(bool on) {
    scanOnly_ = on;
}

bool scanOnly() {
    return scanOnly_;
}

bool needsBuilding(Db& db) {
    const State s = readState(db);
    return s.stale || s.queued > kFoldLimit;
}

bool buildAside(Db& db, const std::function<void(double done)>& progress) {
    // Marked as being built: a change to a summed sale meanwhile marks the sums stale again (1),
    // which the last step sees. Anyone else reads 2 as stale and builds them as before.
    bool wanted = false;
    db.transaction([&] {
        wanted = needsBuilding(db);
        if (wanted)
            db.execute("UPDATE kept_sums_state SET stale = 2 WHERE id = 1");
    });
    if (!wanted)
        return true;

    // Gathered under one read snapshot into tables of this connection's own (the unqualified
    // name finds the temporary table first), so no writer waits meanwhile.
    db.execute("DROP TABLE IF EXISTS temp.kept_sums");
    db.execute("DROP TABLE IF EXISTS temp.kept_sums_seen");
    db.execute("CREATE TEMP TABLE kept_sums AS SELECT * FROM main.kept_sums WHERE 0");
    db.execute(
        "CREATE UNIQUE INDEX temp.kept_sums_key ON kept_sums (family, tenant_id, level, period, kind, ref)");
    std::int64_t undated = 0;
    db.execute("BEGIN");
    try {
        db.execute("CREATE TEMP TABLE kept_sums_seen AS SELECT sale_id FROM main.kept_sums_queue");
        const double total = std::max<double>(
            1.0, static_cast<double>(toInt(db.scalar("SELECT (SELECT COUNT(*) FROM main.sale_lines) + "
                                                     "(SELECT COUNT(*) FROM main.payments) + "
                                                     "(SELECT COUNT(*) FROM main.sales)"))));
        Writer writer(db);
        undated = gather(db, "", writer, [&](std::int64_t rows) {
            if (progress)
                progress(std::min(0.95, 0.95 * static_cast<double>(rows) / total));
        });
        db.execute("COMMIT");
    } catch (...) {
        db.execute("ROLLBACK");
        db.execute("DROP TABLE IF EXISTS temp.kept_sums");
        db.execute("DROP TABLE IF EXISTS temp.kept_sums_seen");
        throw;
    }

    // Then put in place in one short write, unless a summed sale changed meanwhile. Sales added
    // meanwhile stay queued, to be folded in by the next report.
    bool placed = false;
    try {
        db.transaction([&] {
            const Json stale = db.scalar("SELECT stale FROM main.kept_sums_state WHERE id = 1");
            if (toInt(stale) != 2)
                return;
            db.execute("DELETE FROM main.kept_sums");
            db.execute("INSERT INTO main.kept_sums SELECT * FROM temp.kept_sums");
            db.execute(
                "DELETE FROM main.kept_sums_queue WHERE sale_id IN (SELECT sale_id FROM "
                "temp.kept_sums_seen)");
            db.execute("UPDATE main.kept_sums_state SET stale = 0, undated = ? WHERE id = 1",
                       Json::array({undated}));
            placed = true;
        });
    } catch (...) {
        db.execute("DROP TABLE IF EXISTS temp.kept_sums");
        db.execute("DROP TABLE IF EXISTS temp.kept_sums_seen");
        throw;
    }
    db.execute("DROP TABLE IF EXISTS temp.kept_sums");
    db.execute("DROP TABLE IF EXISTS temp.kept_sums_seen");
    if (progress)
        progress(1.0);
    return placed;
}

bool answersAllTime(Db& db) {
    return !scanOnly() && upToDate(db).has_value();
}

Pieces piecesOf(Db& db, const std::string& from, const std::string& before, bool complements,
                std::int64_t tenant) {
    Pieces out;
    if (from >= before)
        return out;
    const auto allRaw = [&] {
        out.raw.emplace_back(from, before);
        return out;
    };
    if (scanOnly() || !isStoredStamp(from) || !isStoredStamp(before))
        return allRaw();
    const std::optional<State> state = upToDate(db);
    if (!state || state->undated > 0)
        return allRaw();

    // Whole UTC days [firstDay, lastDay), whole months inside them, raw pieces outside.
    const std::string fromDay = from.substr(0, 10);
    const std::string firstDay = from == fromDay + " 00:00:00" ? fromDay : addDays(fromDay, 1);
    const std::string lastDay = before.substr(0, 10);
    // (Past the last day of year 9999 a day is no longer a "yyyy-MM-dd" text that sorts.)
    if (!isDayText(firstDay) || firstDay >= lastDay)
        return allRaw();
    if (from < firstDay + " 00:00:00")
        out.raw.emplace_back(from, firstDay + " 00:00:00");
    if (lastDay + " 00:00:00" < before)
        out.raw.emplace_back(lastDay + " 00:00:00", before);

    const std::string firstMonthDay = firstDay.substr(8) == "01" ? firstDay : nextMonthStart(firstDay);
    const std::string lastMonthDay = lastDay.substr(0, 8) + "01";
    if (isDayText(firstMonthDay) && firstMonthDay < lastMonthDay) {
        const int at = monthIndex(firstMonthDay), end = monthIndex(lastMonthDay);
        std::vector<Bucket> months = alignedBuckets(at, end, false);
        if (complements && tenant != 0) {
            // Each bucket read costs about a catalogue's rows, however many months it holds. A
            // year that is not one aligned block takes up to four; the aligned block around it,
            // less the pieces of it outside, often fewer, the more so as buckets past the
            // shop's last sale (or before its first) hold nothing and are not read at all.
            const std::optional<std::pair<int, int>> sold = monthsWithLines(db, tenant);
            const auto cost = [&](std::vector<Bucket>& buckets) {
                if (!sold)
                    return static_cast<int>(buckets.size());
                std::erase_if(buckets, [&](const Bucket& b) {
                    return b.before <= sold->first || b.from > sold->second;
                });
                return static_cast<int>(buckets.size());
            };
            int best = cost(months);
            for (int n = 1; n <= kBlocks; ++n) {
                const int size = 1 << n;
                const int outerFrom = at / size * size, outerBefore = (end + size - 1) / size * size;
                // (Months past 9999 have no text that sorts.)
                if ((outerFrom == at && outerBefore == end) || outerBefore > kLastMonth)
                    continue;
                std::vector<Bucket> around = alignedBuckets(outerFrom, outerBefore, false);
                for (Bucket& b : alignedBuckets(outerFrom, at, true))
                    around.push_back(b);
                for (Bucket& b : alignedBuckets(end, outerBefore, true))
                    around.push_back(b);
                const int c = cost(around);
                if (c < best) {
                    best = c;
                    months = std::move(around);
                }
            }
        }
        // Runs of one level joined.
        for (const Bucket& b : months) {
            const std::string from =
                b.level == kMonth ? monthText(b.from) : blockText(b.from >> (b.level - kDay));
            const std::string before =
                b.level == kMonth ? monthText(b.before) : blockText(b.before >> (b.level - kDay));
            if (!out.kept.empty() && out.kept.back().level == b.level && out.kept.back().before == from &&
                out.kept.back().remove == b.remove)
                out.kept.back().before = before;
            else
                out.kept.push_back(Run{b.level, from, before, b.remove});
        }
        // A partial month at either end: its days, or the whole month less the days outside
        // when those are fewer.
        if (firstDay < firstMonthDay) {
            const std::string monthStart = firstDay.substr(0, 8) + "01";
            if (complements && daysBetween(firstDay, firstMonthDay) > daysBetween(monthStart, firstDay)) {
                out.kept.push_back(Run{kMonth, firstDay.substr(0, 7), firstMonthDay.substr(0, 7)});
                out.kept.push_back(Run{kDay, monthStart, firstDay, true});
            } else {
                out.kept.push_back(Run{kDay, firstDay, firstMonthDay});
            }
        }
        if (lastMonthDay < lastDay) {
            const std::string monthEnd = nextMonthStart(lastMonthDay);
            if (complements && isDayText(monthEnd) &&
                daysBetween(lastMonthDay, lastDay) > daysBetween(lastDay, monthEnd)) {
                out.kept.push_back(Run{kMonth, lastMonthDay.substr(0, 7), monthEnd.substr(0, 7)});
                out.kept.push_back(Run{kDay, lastDay, monthEnd, true});
            } else {
                out.kept.push_back(Run{kDay, lastMonthDay, lastDay});
            }
        }
    } else {
        out.kept.push_back(Run{kDay, firstDay, lastDay});
    }
    return out;
}

Check rebuildAndCompare(Db& db) {
    Check check;
    db.transaction([&] {
        State s = readState(db);
        check.wasMarked = s.stale;
        // Queued sales are work still to do, not a disagreement.
        if (!s.stale && s.queued > 0)
            foldInTransaction(db);
        Comparer comparer(db);
        gather(db, "", comparer);
        const std::int64_t stored = toInt(db.scalar("SELECT COUNT(*) FROM kept_sums"));
        check.differing = comparer.differing + (stored - comparer.seenStored);
        check.firstDifference = comparer.first;
        if (check.firstDifference.empty() && check.differing > 0)
            check.firstDifference = "kept rows of a day, month or shop that has no counted sales";
        check.rows = rebuildInTransaction(db);
    });
    return check;
}

namespace {

// Sales of the shop in a range that count at all; returns are sales rows too.
constexpr const char* kCountedSales =
    "s.tenant_id = ? AND s.is_deleted = 0 AND s.sale_date >= ? AND s.sale_date < ?";

const char* const kKeptRun =
    "SELECT kind, ref, figures FROM kept_sums WHERE family = ? AND tenant_id = ? AND level = ? AND period >= "
    "? "
    "AND period < ?";

// Each kept row of the runs: its kind, ref and figures.
void eachKept(Db& db, int family, std::int64_t tenant, const std::vector<Run>& runs,
              const std::function<void(const std::string&, std::int64_t, const Kept&)>& take) {
    Kept kept;
    for (const Run& run : runs) {
        RowStream rows(db, kKeptRun, Json::array({family, tenant, run.level, run.from, run.before}));
        while (rows.next()) {
            const auto [bytes, size] = rows.blob(2);
            if (!SaleLineTotals::readKept(bytes, size, sumsOf(family), kept))
                throw std::runtime_error("a kept sum is damaged; rebuild the kept sums");
            take(rows.text(0), rows.integer(1), kept);
        }
    }
}

}  // namespace

void addRangeLines(Db& db, std::int64_t tenant, const std::string& from, const std::string& before,
                   bool netReturns, SaleLineTotals::Lines& into) {
    const Pieces pieces = piecesOf(db, from, before, true, tenant);
    const std::string where = std::string(kCountedSales) + (netReturns ? "" : " AND s.sale_type = 'sale'");
    for (const auto& [lo, hi] : pieces.raw)
        into.scan(db, where, Json::array({tenant, lo, hi}), netReturns);
    for (const Run& run : pieces.kept) {
        into.addKept(db, std::string(kKeptRun) + (netReturns ? "" : " AND kind = 'sale'"),
                     Json::array({kLines, tenant, run.level, run.from, run.before}), netReturns, run.remove);
    }
}

void addAllTimeSaleLines(Db& db, std::int64_t tenant, SaleLineTotals::Lines& into) {
    if (answersAllTime(db)) {
        into.addKept(
            db,
            "SELECT kind, ref, figures FROM kept_sums WHERE family = ? AND tenant_id = ? AND level = ? "
            "AND period = '*' AND kind = 'sale'",
            Json::array({kLines, tenant, kAllTime}), false);
    } else {
        into.scan(db, "s.tenant_id = ? AND s.is_deleted = 0 AND s.sale_type = 'sale'", Json::array({tenant}),
                  false);
    }
}

std::map<std::string, MethodFigures> paymentsInRange(Db& db, std::int64_t tenant, const std::string& from,
                                                     const std::string& before) {
    const Pieces pieces = piecesOf(db, from, before);
    std::map<std::string, MethodFigures> out;
    for (const auto& [lo, hi] : pieces.raw) {
        // "IN" rather than a join, so that no plan scans every payment once per sale.
        RowStream rows(db,
                       std::string("SELECT pm.method, pm.amount FROM payments pm WHERE pm.sale_id IN "
                                   "(SELECT s.id FROM sales s WHERE ") +
                           kCountedSales + " AND s.sale_type = 'sale')",
                       Json::array({tenant, lo, hi}));
        while (rows.next()) {
            MethodFigures& m = out[rows.text(0)];
            ++m.payments;
            m.total.add(rows.number(1), false);
        }
    }
    eachKept(db, kPayments, tenant, pieces.kept,
             [&](const std::string& method, std::int64_t, const Kept& kept) {
                 MethodFigures& m = out[method];
                 m.payments += kept.count;
                 m.total.add(kept.sums[0]);
             });
    return out;
}

std::map<std::int64_t, CashierFigures> cashiersInRange(Db& db, std::int64_t tenant, const std::string& from,
                                                       const std::string& before) {
    const Pieces pieces = piecesOf(db, from, before);
    std::map<std::int64_t, CashierFigures> out;
    const auto take = [&](const std::string& type, std::int64_t cashier, std::int64_t count,
                          const SaleLineTotals::Sum& grand, const SaleLineTotals::Sum& discount) {
        CashierFigures& c = out[cashier];
        if (type == "sale") {
            c.salesCount += count;
            c.salesTotal.add(grand);
            c.discounts.add(discount);
        } else if (type == "return") {
            c.returnsCount += count;
            c.returnsTotal.add(grand);
        }
    };
    for (const auto& [lo, hi] : pieces.raw) {
        RowStream rows(
            db,
            std::string("SELECT s.sale_type, s.cashier_id, s.grand_total, s.discount_total FROM sales s "
                        "WHERE ") +
                kCountedSales,
            Json::array({tenant, lo, hi}));
        SaleLineTotals::Sum grand, discount;
        while (rows.next()) {
            grand = SaleLineTotals::Sum{};
            discount = SaleLineTotals::Sum{};
            grand.add(rows.number(2), false);
            discount.add(rows.number(3), false);
            take(rows.text(0), rows.integer(1), 1, grand, discount);
        }
    }
    eachKept(db, kCashiers, tenant, pieces.kept,
             [&](const std::string& type, std::int64_t cashier, const Kept& kept) {
                 take(type, cashier, kept.count, kept.sums[0], kept.sums[1]);
             });
    return out;
}

}  // namespace mw::keptsums

// Db layer against the raw SQLite API on the same kind of keyed database: inserts inside one
// transaction, reading rows into maps, and the cost of a keyed open. Each pair prints its ratio.
#define SQLITE_HAS_CODEC 1
#include "core/db/OpenDb.h"
#include "core/memory/HeapReuse.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;
using mw::Json;

namespace {

// Registered cases measure each side by itself in a fresh folder; printRatios then repeats the
// pairs in turns and prints the comparison. Both sides open their database through openShopDb, and
// the raw side borrows the connection with handle(), so they differ in the calls made and not in
// the setup. insertsThroughDb and insertsRaw write the same columns with the same values, and have
// to be changed together to stay comparable. The tenant row is inserted first, ahead of the
// categories that name tenant 1.
const std::string kKey = "bench-key-aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa=";
// The 10,000 is also written out in the SQL and the printed text of printRatios, so a change here
// has to be made there too.
constexpr int kRows = 10000;

// A temporary folder removed with its contents at the end of the scope. It is declared before the
// database handle in each user, and destruction runs in reverse, so the database closes before its
// files go.
struct Folder {
    fs::path path;
    Folder() {
        std::string t = (fs::temp_directory_path() / "mirrowen-bench-XXXXXX").string();
        path = mkdtemp(t.data());
    }
    ~Folder() { fs::remove_all(path); }
};

double seconds(const std::function<void()>& fn) {
    const auto a = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

void insertsThroughDb(mw::Db& db) {
    // A single transaction, to match the one BEGIN and COMMIT of insertsRaw.
    db.transaction([&] {
        for (int i = 0; i < kRows; ++i) {
            db.insert("categories", Json{{"tenant_id", 1},
                                         {"name", "Category " + std::to_string(i)},
                                         {"created_at", "2024-01-01 00:00:00"},
                                         {"updated_at", "2024-01-01 00:00:00"}});
        }
    });
}

void insertsRaw(sqlite3* h) {
    // Takes the write lock at the start and not at the first insert.
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h,
                       "INSERT INTO \"categories\" (\"tenant_id\",\"name\",\"created_at\",\"updated_at\") "
                       "VALUES (?,?,?,?)",
                       -1, &st, nullptr);
    for (int i = 0; i < kRows; ++i) {
        const std::string name = "Category " + std::to_string(i);
        sqlite3_bind_int64(st, 1, 1);
        // The name dies at the end of this round, so SQLite is told to copy it; the two dates are
        // literals and are bound without a copy.
        sqlite3_bind_text(st, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, "2024-01-01 00:00:00", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 4, "2024-01-01 00:00:00", -1, SQLITE_STATIC);
        sqlite3_step(st);
        // Makes the statement ready for the next row without preparing it again.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

void BM_InsertDb(benchmark::State& state) {
    Folder f;
    auto db = mw::openShopDb((f.path / "db.sqlite").string(), kKey);
    db->insert("tenants", Json{{"name", "Shop"}});
    for (auto _ : state)
        insertsThroughDb(*db);
}
// The table grows by 10,000 rows per iteration. A fixed count, the same as in the raw case, makes
// both sides insert into tables of equal size.
BENCHMARK(BM_InsertDb)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_InsertRaw(benchmark::State& state) {
    Folder f;
    auto db = mw::openShopDb((f.path / "db.sqlite").string(), kKey);
    db->insert("tenants", Json{{"name", "Shop"}});
    for (auto _ : state)
        insertsRaw(db->handle());
}
BENCHMARK(BM_InsertRaw)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SelectDb(benchmark::State& state) {
    Folder f;
    auto db = mw::openShopDb((f.path / "db.sqlite").string(), kKey);
    db->insert("tenants", Json{{"name", "Shop"}});
    insertsThroughDb(*db);
    // Without this the compiler could drop work whose result is not used.
    for (auto _ : state)
        benchmark::DoNotOptimize(db->select("SELECT * FROM categories"));
}
BENCHMARK(BM_SelectDb)->Unit(benchmark::kMillisecond);

void BM_SelectRaw(benchmark::State& state) {
    Folder f;
    auto db = mw::openShopDb((f.path / "db.sqlite").string(), kKey);
    db->insert("tenants", Json{{"name", "Shop"}});
    insertsThroughDb(*db);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db->handle(), "SELECT * FROM categories", -1, &st, nullptr);
        // The sum makes the loop read each column, by length for text and by value otherwise, yet
        // it builds no maps or strings.
        long long sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                if (sqlite3_column_type(st, i) == SQLITE_TEXT) {
                    sum += sqlite3_column_bytes(st, i);
                } else {
                    sum += sqlite3_column_int64(st, i);
                }
            }
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SelectRaw)->Unit(benchmark::kMillisecond);

void BM_OpenKeyed(benchmark::State& state) {
    Folder f;
    const std::string path = (f.path / "db.sqlite").string();
    // The first open creates the file, so that the loop times opening one that already exists.
    // reset closes the database at once, which means closing is part of the figure.
    mw::openShopDb(path, kKey).reset();
    for (auto _ : state)
        mw::openShopDb(path, kKey).reset();
}
BENCHMARK(BM_OpenKeyed)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenPlain(benchmark::State& state) {
    Folder f;
    const std::string path = (f.path / "db.sqlite").string();
    mw::openShopDb(path, "").reset();
    for (auto _ : state)
        mw::openShopDb(path, "").reset();
}
BENCHMARK(BM_OpenPlain)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same pairs measured once more in turns, for the ratios: the fastest round of each side, so
// that a loaded machine weighs on both alike.
void printRatios() {
    Folder f;
    // Two databases, one per side, grow by the same number of rows in each turn, so neither side
    // inserts into a larger table than the other.
    auto a = mw::openShopDb((f.path / "a.sqlite").string(), kKey);
    auto b = mw::openShopDb((f.path / "b.sqlite").string(), kKey);
    a->insert("tenants", Json{{"name", "Shop"}});
    b->insert("tenants", Json{{"name", "Shop"}});
    // Starts above any possible time, so the first round always replaces it.
    double ours = 1e300, raw = 1e300;
    for (int i = 0; i < 5; ++i) {
        ours = std::min(ours, seconds([&] { insertsThroughDb(*a); }));
        raw = std::min(raw, seconds([&] { insertsRaw(b->handle()); }));
    }
    std::printf(
        "insert 10,000 rows, fastest of 5 in turns: Db %.1f ms, raw %.1f ms, ratio %.2f (aim <= 1.5) %s\n",
        ours * 1e3, raw * 1e3, ours / raw, ours / raw <= 1.5 ? "met" : "MISSED");
    // The Db side includes the callers' making of each row map, which the raw side has no need of.
    double maps = 1e300;
    for (int i = 0; i < 5; ++i) {
        maps = std::min(maps, seconds([] {
                            // Builds the same four-field maps as insertsThroughDb but inserts
                            // nothing, which isolates the callers' share of the time.
                            for (int r = 0; r < kRows; ++r) {
                                Json row{{"tenant_id", 1},
                                         {"name", "Category " + std::to_string(r)},
                                         {"created_at", "2024-01-01 00:00:00"},
                                         {"updated_at", "2024-01-01 00:00:00"}};
                                benchmark::DoNotOptimize(row);
                            }
                        }));
    }
    // With 30 ms for Db, 8 ms for the maps and 20 ms raw, this prints 22 ms and a ratio of 1.10.
    std::printf("  of which making the 10,000 row maps: %.1f ms; Db without them %.1f ms, ratio %.2f\n",
                maps * 1e3, (ours - maps) * 1e3, (ours - maps) / raw);
    // The five rounds left about 50,000 rows. Dropping those of the later rounds lets the selects
    // work on a table of the size they read.
    a->execute("DELETE FROM categories WHERE id > 10000");
    const auto rawSelect = [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(a->handle(), "SELECT * FROM categories LIMIT 10000", -1, &st, nullptr);
        long long sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (sqlite3_column_type(st, c) == SQLITE_TEXT) {
                    // Unlike BM_SelectRaw, this copies each text into a string, so the raw side
                    // also bears the cost of handing the values over.
                    sum += static_cast<long long>(
                        std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c))).size());
                } else {
                    sum += sqlite3_column_int64(st, c);
                }
            }
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
    };
    // Both minimums start again; otherwise a faster insert time could stand in for a select.
    ours = raw = 1e300;
    // Reading changes nothing, so both sides can use the same database.
    for (int i = 0; i < 20; ++i) {
        ours = std::min(ours, seconds([&] {
                            benchmark::DoNotOptimize(a->select("SELECT * FROM categories LIMIT 10000"));
                        }));
        raw = std::min(raw, seconds(rawSelect));
    }
    std::printf(
        "select 10,000 rows into maps, fastest of 20 in turns: Db %.1f ms, raw %.1f ms, ratio %.2f (aim <= "
        "3)\n",
        ours * 1e3, raw * 1e3, ours / raw);
    const std::string kp = (f.path / "k.sqlite").string(), pp = (f.path / "p.sqlite").string();
    // Both files are created before the timing, so that the figures below cover opening and
    // closing but not the first set-up.
    mw::openShopDb(kp, kKey).reset();
    mw::openShopDb(pp, "").reset();
    // One open per side, not the fastest of several, so these two figures vary more between runs
    // than those above.
    const double keyed = seconds([&] { mw::openShopDb(kp, kKey).reset(); });
    const double plain = seconds([&] { mw::openShopDb(pp, "").reset(); });
    std::printf("open: keyed %.1f ms, plain %.1f ms, ratio %.0f (key derivation by design)\n", keyed * 1e3,
                plain * 1e3, keyed / plain);
}

}  // namespace

int main(int argc, char** argv) {
    mw::keepFreedHeapForReuse();
    mw::silenceCipherLog();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatios();
    return 0;
}

// The sums kept per UTC day and month answer every report exactly as reading every sale line
// does, in every zone, after new sales, returns, deletions and expense edits; the rebuild
// finds kept sums that went wrong.
#include "../../sales/SalesFixture.h"
#include "ReportsFixture.h"

#include "backend/catalog/reports/KeptSums.h"
#include "core/db/OpenDb.h"
#include "core/values/LocalDays.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <stdexcept>
#include <utility>

using mw::Json;

namespace {

namespace kept = mw::keptsums;

// Reports read every line while it lives.
struct ScanOnly {
    ScanOnly() { kept::setScanOnly(true); }
    ~ScanOnly() { kept::setScanOnly(false); }
};

class KeptSums : public mwtest::ReportsFixture {
  protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        clerk = db->insert("users", Json{{"name", "Clara Clerk"},
                                         {"username", "clara"},
                                         {"password", "x"},
                                         {"tenant_id", tenant},
                                         {"branch_id", branch}});
        // Two products of one name sum together; figures with cents and thirds keep reals in play.
        // One variant's id is far beyond the others, as an imported one's may be.
        variants = {variant("Tea", 1.25), variant("Cake", 0.3), variant("Soap", 2), variant("Tea", 0.7),
                    variant("Pen", 0.1, 0, Json{{"id", 9000000001}})};
        // Tea and Soap from one vendor, Cake from a deleted one, the other Tea and Pen from none.
        acme = db->insert("vendors", Json{{"tenant_id", tenant}, {"name", "Acme"}});
        const std::int64_t gone =
            db->insert("vendors", Json{{"tenant_id", tenant}, {"name", "Gone"}, {"is_deleted", 1}});
        for (const auto& [at, vendor] : {std::pair{0, acme}, std::pair{2, acme}, std::pair{1, gone}})
            db->insert("product_extra",
                       Json{{"product_id", productOf(variants[static_cast<std::size_t>(at)])},
                            {"vendor_id", vendor}});
        std::mt19937 rng(47);
        const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        // From the autumn of 2023 to March 2025, around the clock, across both changes of
        // daylight saving time in New York, and near every UTC and local midnight.
        const char* hours[] = {"00:00:00", "00:30:00", "04:59:59", "05:00:00", "05:45:00", "06:59:59",
                               "13:10:00", "18:15:00", "18:59:59", "19:00:00", "23:59:59"};
        std::string day = "2023-10-28";
        for (int i = 0; i < 260; ++i) {
            day = mw::addDays(day, 1 + pick(3));
            if (day > "2025-03-19")
                break;
            Sale s{.at = day + " " + hours[pick(11)], .lines = {}};
            const int lines = 1 + pick(3);
            for (int l = 0; l < lines; ++l) {
                const double quantity = pick(4) == 0 ? 0.5 + pick(3) : 1.0 + pick(3);
                const double total = (pick(3) == 0 ? 10.1 : 3.3) * quantity + pick(100) / 100.0;
                s.lines.push_back(
                    {variants[static_cast<std::size_t>(pick(5))], quantity, total, total * 0.13});
            }
            double grand = 0;
            for (const auto& l : s.lines)
                grand += l.lineTotal;
            if (pick(4) == 0)
                s.payments = {{"cash", grand / 3}, {"card", grand - grand / 3}};
            else
                s.payments = {{pick(2) ? "cash" : "mobile_wallet", grand}};
            s.cashier = pick(2) ? clerk : 0;
            s.discount = pick(5) == 0 ? 0.35 : 0;
            s.type = pick(12) == 0 ? "return" : "sale";
            s.deleted = pick(25) == 0 ? 1 : 0;
            sale(s);
        }
        // Products sold only on days just outside a range, in a month the range mostly holds.
        sale({.at = "2024-01-01 12:00:00",
              .lines = {{variant("Glue", 0.4), 1, 0.9}},
              .payments = {{"cash", 0.9}}});
        sale({.at = "2024-05-30 12:00:00",
              .lines = {{variant("Ink", 0.6), 2.5, 3.3}},
              .payments = {{"card", 3.3}}});
        // Another shop's sales never count.
        const std::int64_t elsewhere = variant("Tea", 1, otherTenant);
        sale({.at = "2024-06-01 10:00:00",
              .lines = {{elsewhere, 5, 50}},
              .payments = {{"cash", 50}},
              .shop = otherTenant});
        expense("2024-03-10", "Rent", 120.5);
        expense("2024-11-03", "Supplies", 7.25);
    }

    Json expense(const std::string& date, const std::string& category, double amount) {
        return asOwner("POST", "/expenses",
                       Json{{"expense_date", date}, {"category", category}, {"amount", amount}});
    }

    // Every report over every range in each zone, read through the kept sums and by reading
    // every line; the two must be the same text.
    void expectKeptAnswersAsTheScan() {
        struct Range {
            const char* from;
            const char* to;
        };
        const Range ranges[] = {
            {"2024-03-10", "2024-03-10"},                                // a day 23 hours long in New York
            {"2024-11-03", "2024-11-03"},                                // and one 25 hours long
            {"2024-07-15", "2024-07-15"}, {"2024-03-06", "2024-03-13"},  // a week across the change
            {"2024-10-30", "2024-11-06"}, {"2024-02-01", "2024-02-29"},  // a month
            {"2024-02-14", "2024-03-15"}, {"2024-01-01", "2024-12-31"},  // a year
            {"2024-03-20", "2025-03-19"}, {"2000-01-01", "2030-12-31"},  // all time
            {"2024-01-03", "2024-05-27"},  // months mostly inside, read less their days outside
            {"2024-04-01", "2025-03-31"},  // the year's block of months less those outside it
            {"2024-05-10", "2024-05-01"},  // the wrong way round
        };
        const char* routes[] = {"/reports/profit",   "/reports/sales", "/reports/payments",
                                "/reports/cashiers", "/reports/pnl",   "/reports/vendors"};
        for (const char* zone :
             {"UTC", "Asia/Karachi", "America/New_York", "Asia/Kathmandu", "Australia/Lord_Howe"}) {
            mwtest::ZoneGuard guard(zone);
            for (const Range& r : ranges) {
                for (const char* route : routes) {
                    const std::string path = std::string(route) + "?from=" + r.from + "&to=" + r.to;
                    const std::string keptText = asOwner("GET", path).dump();
                    std::string scanText;
                    {
                        ScanOnly scan;
                        scanText = asOwner("GET", path).dump();
                    }
                    EXPECT_EQ(keptText, scanText) << zone << " " << path;
                }
            }
            const std::string dashboard = asOwner("GET", "/dashboard").dump();
            ScanOnly scan;
            EXPECT_EQ(dashboard, asOwner("GET", "/dashboard").dump()) << zone;
        }
    }

    std::int64_t keptRows() { return db->scalar("SELECT COUNT(*) FROM kept_sums").get<std::int64_t>(); }
    std::int64_t productOf(std::int64_t variant) {
        return db->scalar("SELECT product_id FROM product_variants WHERE id = ?", Json::array({variant}))
            .get<std::int64_t>();
    }

    std::int64_t clerk = 0, acme = 0;
    std::vector<std::int64_t> variants;
};

TEST_F(KeptSums, AnswerEveryReportAsReadingEveryLine) {
    // A year's range reads whole months and days from the sums, lines only at its two ends.
    mwtest::ZoneGuard karachi("Asia/Karachi");
    const kept::Pieces year =
        kept::piecesOf(*db, mw::localDayStart("2024-01-01"), mw::localDayEnd("2024-12-31"));
    // January to August, September and October, November, then 1 to 30 December.
    ASSERT_EQ(year.kept.size(), 4u);
    EXPECT_EQ(year.kept[0].level, kept::blockLevel(3));
    EXPECT_EQ(year.kept[1].level, kept::blockLevel(1));
    EXPECT_EQ(year.kept[2].level, kept::kMonth);
    EXPECT_EQ(year.kept[2].from, "2024-11");
    EXPECT_EQ(year.kept[3].from, "2024-12-01");
    EXPECT_EQ(year.kept[3].before, "2024-12-31");
    EXPECT_EQ(year.raw.size(), 2u);
    // December is read whole, less its 31st, where the sums know how many lines went in.
    const kept::Pieces less =
        kept::piecesOf(*db, mw::localDayStart("2024-01-01"), mw::localDayEnd("2024-12-31"), true);
    ASSERT_EQ(less.kept.size(), 5u);
    EXPECT_EQ(less.kept[3].level, kept::kMonth);
    EXPECT_EQ(less.kept[3].from, "2024-12");
    EXPECT_TRUE(less.kept[4].remove);
    EXPECT_EQ(less.kept[4].from, "2024-12-31");
    EXPECT_EQ(less.kept[4].before, "2025-01-01");
    // The twelve months to the last sale are five buckets of months; the aligned block of
    // sixteen around them less January to March 2024 is three, and the block's April 2025 is
    // past the last sale, so it is not read at all.
    {
        mwtest::ZoneGuard utc("UTC");
        const kept::Pieces lastYear =
            kept::piecesOf(*db, mw::localDayStart("2024-04-01"), mw::localDayEnd("2025-03-31"), true, tenant);
        ASSERT_EQ(lastYear.kept.size(), 3u);
        EXPECT_EQ(lastYear.kept[0].level, kept::blockLevel(4));
        EXPECT_FALSE(lastYear.kept[0].remove);
        EXPECT_EQ(lastYear.kept[1].level, kept::blockLevel(1));
        EXPECT_TRUE(lastYear.kept[1].remove);
        EXPECT_EQ(lastYear.kept[2].level, kept::kMonth);
        EXPECT_EQ(lastYear.kept[2].from, "2024-03");
        EXPECT_TRUE(lastYear.kept[2].remove);
        EXPECT_TRUE(lastYear.raw.empty());
    }
    EXPECT_GT(keptRows(), 0);
    expectKeptAnswersAsTheScan();

    // New sales and returns are folded in; a summed sale deleted, and lines added to one,
    // have the sums built afresh.
    sale({.at = "2025-03-19 23:30:00", .lines = {{variants[0], 2, 2.6, 0.3}}, .payments = {{"cash", 2.6}}});
    sale({.at = "2024-11-03 06:10:00",
          .lines = {{variants[1], 1, 0.7}},
          .payments = {{"card", 0.7}},
          .type = "return",
          .cashier = clerk});
    expectKeptAnswersAsTheScan();
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM kept_sums_queue"), 0);
    db->execute(
        "UPDATE sales SET is_deleted = 1 WHERE id = (SELECT MIN(id) FROM sales WHERE is_deleted = 0)");
    EXPECT_EQ(db->scalar("SELECT stale FROM kept_sums_state"), 1);
    expectKeptAnswersAsTheScan();
    db->insert("sale_lines",
               Json{{"sale_id", db->scalar("SELECT MAX(id) FROM sales WHERE sale_type = 'sale'")},
                    {"product_variant_id", variants[4]},
                    {"quantity", 3},
                    {"unit_price", 0.1},
                    {"line_total", 0.3}});
    expectKeptAnswersAsTheScan();

    // Expenses edited and deleted.
    const Json rent = expense("2024-03-12", "Rent", 99.99)["data"];
    asOwner("PUT", "/expenses/" + std::to_string(rent["id"].get<std::int64_t>()),
            Json{{"expense_date", "2024-11-02"}, {"category", "Rent"}, {"amount", 10.01}});
    const Json gone = expense("2024-11-04", "Marketing", 3)["data"];
    asOwner("DELETE", "/expenses/" + std::to_string(gone["id"].get<std::int64_t>()));
    expectKeptAnswersAsTheScan();
}

TEST_F(KeptSums, ANewSaleCountsAtTheNextRead) {
    asOwner("GET", "/dashboard");  // the sums are built
    const Json before = asOwner("GET", "/reports/sales?from=2025-03-01&to=2025-03-20");
    const std::int64_t saleId =
        sale({.at = "2025-03-20 09:00:00", .lines = {{variants[2], 4, 8}}, .payments = {{"cash", 8}}});
    EXPECT_EQ(db->scalar("SELECT sale_id FROM kept_sums_queue"), saleId);
    const Json after = asOwner("GET", "/reports/sales?from=2025-03-01&to=2025-03-20");
    EXPECT_NE(before, after);
    ScanOnly scan;
    EXPECT_EQ(after, asOwner("GET", "/reports/sales?from=2025-03-01&to=2025-03-20"));
}

TEST_F(KeptSums, RebuildingTellsWhetherTheKeptSumsAgreed) {
    EXPECT_TRUE(kept::answersAllTime(*db));
    sale({.at = "2025-01-05 12:00:00", .lines = {{variants[3], 1.5, 4.35}}, .payments = {{"cash", 4.35}}});
    EXPECT_TRUE(kept::answersAllTime(*db));  // folded in one by one: the same sums as built afresh
    kept::Check check = kept::rebuildAndCompare(*db);
    EXPECT_FALSE(check.wasMarked);
    EXPECT_EQ(check.differing, 0) << check.firstDifference;
    EXPECT_EQ(check.rows, keptRows());

    // A row whose figures were changed, one deleted and one that belongs to no sale.
    const std::string columns = "family, tenant_id, level, period, kind, ref";
    const std::string byKey = " WHERE (" + columns + ") = (?, ?, ?, ?, ?, ?)";
    const Json row = db->selectOne("SELECT " + columns +
                                   ", figures FROM kept_sums WHERE family = 1 AND level = 2 LIMIT 1");
    const Json key =
        Json::array({row["family"], row["tenant_id"], row["level"], row["period"], row["kind"], row["ref"]});
    const Json other = db->selectOne(
        "SELECT figures FROM kept_sums WHERE family = 1 AND level = 2 AND figures <> ? "
        "LIMIT 1",
        Json::array({row["figures"]}));
    Json params = Json::array({other["figures"]});
    params.insert(params.end(), key.begin(), key.end());
    db->execute("UPDATE kept_sums SET figures = ?" + byKey, params);
    db->execute("DELETE FROM kept_sums WHERE (" + columns + ") = (SELECT " + columns +
                " FROM kept_sums WHERE family = 3 ORDER BY level DESC, period DESC LIMIT 1)");
    db->execute(
        "INSERT INTO kept_sums (" + columns +
            ", figures) SELECT family, tenant_id, level, '1999-01-01', kind, ref, figures FROM kept_sums" +
            byKey,
        key);
    check = kept::rebuildAndCompare(*db);
    EXPECT_EQ(check.differing, 3);
    EXPECT_FALSE(check.firstDifference.empty());
    // Built afresh, they agree again.
    check = kept::rebuildAndCompare(*db);
    EXPECT_EQ(check.differing, 0) << check.firstDifference;
    expectKeptAnswersAsTheScan();
}

// Built aside on a connection of a worker's own: the sums a rebuild makes, the work told as it
// goes; a sale added meanwhile stays queued, and a summed sale changed meanwhile leaves the
// sums marked rather than placing sums that miss the change.
TEST_F(KeptSums, BuiltAsideOnAWorkersConnection) {
    ASSERT_TRUE(kept::needsBuilding(*db));
    auto worker = mw::openWorkConnection(mw::databaseFileOf(*db), db->key());
    std::vector<double> told;
    std::int64_t addedMeanwhile = 0;
    EXPECT_TRUE(kept::buildAside(*worker, [&](double done) {
        if (told.empty())
            addedMeanwhile = sale(
                {.at = "2025-03-20 09:00:00", .lines = {{variants[2], 4, 8}}, .payments = {{"cash", 8}}});
        told.push_back(done);
    }));
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_EQ(told.back(), 1.0);
    EXPECT_EQ(db->scalar("SELECT sale_id FROM kept_sums_queue"), addedMeanwhile);
    EXPECT_FALSE(kept::needsBuilding(*db));
    ASSERT_TRUE(kept::answersAllTime(*db));  // folds the queued sale in
    const kept::Check check = kept::rebuildAndCompare(*db);
    EXPECT_FALSE(check.wasMarked);
    EXPECT_EQ(check.differing, 0) << check.firstDifference;
    expectKeptAnswersAsTheScan();

    // Nothing to build: answered at once.
    EXPECT_TRUE(kept::buildAside(*worker));

    db->execute("UPDATE kept_sums_state SET stale = 1");
    bool changed = false;
    EXPECT_FALSE(kept::buildAside(*worker, [&](double) {
        if (!std::exchange(changed, true))
            db->execute(
                "UPDATE sales SET grand_total = grand_total + 1 WHERE id = (SELECT MIN(id) FROM sales)");
    }));
    EXPECT_TRUE(kept::needsBuilding(*db));
    ASSERT_TRUE(kept::answersAllTime(*db));
    expectKeptAnswersAsTheScan();
}

TEST_F(KeptSums, ExactSumsDoNotDependOnTheirGrouping) {
    // 0.1 + 0.2 + 0.3 - 0.6 is not 0 when added in order; the exact sum is, in any grouping.
    using Sum = mw::SaleLineTotals::Sum;
    const double terms[] = {0.1, 0.2, 0.3, -0.6, 1e16, 1.0, -1e16, 0.7, 1e-3};
    Sum inOrder;
    for (const double t : terms)
        inOrder.add(t);
    Sum first, second;
    for (std::size_t i = 0; i < std::size(terms); ++i)
        (i % 2 ? first : second).add(terms[i]);
    first.add(second);
    EXPECT_TRUE(first.sameAs(inOrder));
    EXPECT_EQ(first.real(), inOrder.real());

    // Whole numbers stay whole, and read back the same from their stored form.
    Sum whole;
    whole.add(std::int64_t{3});
    whole.subtract(std::int64_t{5});
    for (const Sum& s : {whole, inOrder}) {
        mw::SaleLineTotals::Kept keptRow;
        keptRow.count = 7;
        keptRow.sums[0] = s;
        std::string bytes;
        mw::SaleLineTotals::writeKept(keptRow, 1, bytes);
        mw::SaleLineTotals::Kept back;
        ASSERT_TRUE(mw::SaleLineTotals::readKept(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                 bytes.size(), 1, back));
        EXPECT_EQ(back.count, 7);
        EXPECT_TRUE(back.sums[0].sameAs(s));
        EXPECT_EQ(back.sums[0].value(), s.value());
        EXPECT_FALSE(mw::SaleLineTotals::readKept(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                  bytes.size() - 1, 1, back));
    }
    EXPECT_EQ(whole.value(), Json(-2));

    // Terms taken out again leave the sum of the rest, whole again when the rest is.
    Sum some;
    some.add(std::int64_t{4});
    Sum real;
    real.add(0.1);
    real.add(2.2);
    some.add(real);
    some.remove(real, false);
    EXPECT_EQ(some.value(), Json(4));
    some.subtract(real);  // the negatives of the terms, as a return's
    some.remove(real, true);
    EXPECT_EQ(some.value(), Json(4));
}

TEST_F(KeptSums, ReportsNameProductsAndVendorsAsTheCatalogueStandsNow) {
    const std::string year = "?from=2024-01-01&to=2024-12-31";
    const auto names = [&] {
        std::set<std::string> out;
        const Json reply = asOwner("GET", "/reports/sales" + year);
        for (const Json& row : reply["data"])
            out.insert(row["name"].get<std::string>());
        return out;
    };
    const auto vendorRow = [&](const Json& vendor) {
        const Json reply = asOwner("GET", "/reports/vendors" + year);
        for (const Json& row : reply["data"]) {
            if (row["vendor"] == vendor)
                return row;
        }
        return Json();
    };
    ASSERT_EQ(names().count("Soap"), 1u);
    EXPECT_EQ(vendorRow("Acme")["products"], 2);

    // A renamed product, a vendor renamed and one given a product more show in the next report.
    db->execute("UPDATE products SET name = 'Suds' WHERE id = ?", Json::array({productOf(variants[2])}));
    db->execute("UPDATE vendors SET name = 'Acme & Co' WHERE id = ?", Json::array({acme}));
    db->insert("product_extra", Json{{"product_id", productOf(variants[4])}, {"vendor_id", acme}});
    EXPECT_EQ(names().count("Soap"), 0u);
    EXPECT_EQ(names().count("Suds"), 1u);
    EXPECT_TRUE(vendorRow("Acme").is_null());
    EXPECT_EQ(vendorRow("Acme & Co")["products"], 3);

    // A rename read inside its transaction and then rolled back leaves the name it had.
    EXPECT_THROW(db->transaction([&] {
        db->execute("UPDATE products SET name = 'Lather' WHERE id = ?",
                    Json::array({productOf(variants[2])}));
        EXPECT_EQ(names().count("Lather"), 1u);
        throw std::runtime_error("undone");
    }),
                 std::runtime_error);
    EXPECT_EQ(names().count("Lather"), 0u);
    EXPECT_EQ(names().count("Suds"), 1u);
}

// The till's own writes: a sale, and a return whose totals are written after its lines.
class KeptSumsAtTheTill : public mwtest::SalesFixture {};

TEST_F(KeptSumsAtTheTill, SalesAndReturnsAreCountedAsTheyAreMade) {
    db->execute("UPDATE tenants SET default_tax_rate = 0 WHERE id = ?", Json::array({tenant}));
    openTill(owner);
    const std::int64_t tea = stocked("Tea", 2.5);
    const std::string today = "?from=2025-03-20&to=2025-03-20";
    EXPECT_EQ(call("GET", "/reports/sales" + today, Json::object(), owner)["data"], Json::array());
    const Json sold =
        call("POST", "/sales", Json{{"lines", {line(tea, 3)}}, {"payments", {cash(7.5)}}}, owner)["data"];
    call(
        "POST", "/sales/" + sold["id"].dump() + "/returns",
        Json{{"lines", {{{"sale_line_id", sold["lines"][0]["id"]}, {"quantity", 1}}}}, {"reason", "damaged"}},
        owner);
    // Both are queued; neither marked the sums for building afresh.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM kept_sums_queue"), 2);
    EXPECT_EQ(db->scalar("SELECT stale FROM kept_sums_state"), 0);

    const Json sales = call("GET", "/reports/sales" + today, Json::object(), owner)["data"];
    ASSERT_EQ(sales.size(), 1u);
    EXPECT_EQ(sales[0]["quantity_sold"], 3);
    for (const char* route :
         {"/reports/sales", "/reports/profit", "/reports/payments", "/reports/cashiers"}) {
        const std::string path = std::string(route) + today;
        const Json fromKept = call("GET", path, Json::object(), owner);
        ScanOnly scan;
        EXPECT_EQ(fromKept, call("GET", path, Json::object(), owner)) << path;
    }
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM kept_sums_queue"), 0);
}

TEST_F(KeptSumsAtTheTill, SumsOfTheFormerLayoutAreBuiltAfresh) {
    // Sums kept in the table of row ids, their state saying they are up to date, and a sale
    // queued: opening the database drops them and marks them, and the first report builds them.
    openTill(owner);
    const std::int64_t tea = stocked("Tea", 2.5);
    call("POST", "/sales", Json{{"lines", {line(tea, 3)}}, {"payments", {cash(7.5)}}}, owner);
    EXPECT_TRUE(kept::answersAllTime(*db));
    const auto keptRows = [&] { return db->scalar("SELECT COUNT(*) FROM kept_sums").get<std::int64_t>(); };
    const std::int64_t rows = keptRows();
    db->transaction([&] {
        db->execute("ALTER TABLE kept_sums RENAME TO kept_former");
        db->execute(
            "CREATE TABLE kept_sums (family integer not null, tenant_id integer not null, level integer not "
            "null, period varchar not null, kind varchar not null, ref integer not null, figures blob not "
            "null, primary key (family, tenant_id, level, period, kind, ref))");
        db->execute("INSERT INTO kept_sums SELECT * FROM kept_former");
        db->execute("DROP TABLE kept_former");
    });
    call("POST", "/sales", Json{{"lines", {line(tea, 1)}}, {"payments", {cash(2.5)}}}, owner);
    db->prepareSchema();
    EXPECT_EQ(db->scalar("SELECT wr FROM pragma_table_list('kept_sums') WHERE schema = 'main'"), 1);
    EXPECT_EQ(keptRows(), 0);
    EXPECT_EQ(db->scalar("SELECT stale FROM kept_sums_state"), 1);
    // Built at the first report, they agree with the sales, the queued one included.
    const Json sales = call("GET", "/reports/sales?from=2025-03-20&to=2025-03-20", Json::object(), owner);
    EXPECT_EQ(sales["data"][0]["quantity_sold"], 4);
    EXPECT_EQ(db->scalar("SELECT stale FROM kept_sums_state"), 0);
    EXPECT_EQ(keptRows(), rows);
    const kept::Check check = kept::rebuildAndCompare(*db);
    EXPECT_FALSE(check.wasMarked);
    EXPECT_EQ(check.differing, 0) << check.firstDifference;
    // Opened again, the new layout and its sums stay.
    db->prepareSchema();
    EXPECT_EQ(keptRows(), rows);
    EXPECT_EQ(db->scalar("SELECT stale FROM kept_sums_state"), 0);
}

}  // namespace

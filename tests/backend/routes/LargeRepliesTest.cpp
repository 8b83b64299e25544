// The encoded replies of the long list routes on one varied shop, compared byte for byte with
// the replies kept in golden/large-replies.txt. Faster ways of building a reply must never change
// one: a changed key order, an integer turned real, a lost escape or a dropped row all show here.
//
// When a reply changes on purpose, write the new text with
//   MIRROWEN_WRITE_GOLDEN=tests/backend/routes/golden/large-replies.txt
//   build/tests/backend/routes/test_backend_routes
// and check the difference by eye before committing it.
#include "core/db/Db.h"
#include "support/ApiFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace mwtest {
namespace {

using mw::Json;

// Seeds one shop through API calls where a route exists to make the row, and through direct
// inserts or updates for states that are set by hand, such as a deleted product or a sale on a
// past date. Ids and times must come out the same on each run, because the kept text is compared
// exactly.
class LargeRepliesTest : public ShopFixture {
  protected:
    // The catalogue goes first: it fills variantIds, which seedPurchasing and seedSales index by a
    // product's position. Run before it, they would read past the end of an empty vector.
    void SetUp() override {
        ShopFixture::SetUp();
        seedCatalogue();
        seedPeople();
        seedPurchasing();
        seedSales();
    }

    std::int64_t idOf(const Json& reply) { return reply["data"]["id"].get<std::int64_t>(); }

    void seedCatalogue() {
        const auto drinks = idOf(asOwner("POST", "/categories", Json{{"name", "Drinks"}}));
        const auto bakery = idOf(asOwner("POST", "/categories", Json{{"name", "Bakery \"fresh\""}}));
        const auto kg = idOf(asOwner("POST", "/uoms", Json{{"name", "Kilogram"}}));
        asOwner("POST", "/uoms", Json{{"name", "Unused unit"}});
        struct P {
            const char* name;
            Json category;
            Json uom;
            const char* barcode;
            double cost, sale;
        };
        // The names carry a quote-free plain case, a backslash, a tab, a line break and multi-byte
        // UTF-8 letters, so each kind of escaping shows in the replies. Prices such as 2.675 have
        // no exact binary form, and 1234567.895 is long enough to show lost digits. Category, unit
        // and barcode are each missing somewhere.
        const std::vector<P> products{
            {"Tea", drinks, nullptr, "5000001", 1.1, 2.2},
            {"Rusk \\ slash", bakery, kg, "5000002", 0.335, 0.675},
            {"Zeytin y\xC4\xB1\xC4\x9F\xC4\xB1 \xD8\xB2\xDB\x8C\xD8\xAA\xD9\x88\xD9\x86", nullptr, kg,
             "5000003", 2.675, 4.445},
            {"apple\ttab\nline", drinks, nullptr, "", 0, 0.1},
            {"Bread", bakery, nullptr, "5000005", 1000000.5, 1234567.895},
            {"Coffee", drinks, kg, "5000006", 0.1, 0.3},
        };
        std::vector<std::int64_t> ids;
        for (const auto& p : products) {
            Json body{{"name", p.name}, {"cost_price", p.cost}, {"sale_price", p.sale}};
            // A missing category, unit or barcode is left out of the body instead of being sent as
            // null or as an empty string.
            if (!p.category.is_null())
                body["category_id"] = p.category;
            if (!p.uom.is_null())
                body["uom_id"] = p.uom;
            if (*p.barcode)
                body["barcode"] = p.barcode;
            // A name with a line break is refused today; one stored before that is still answered.
            const std::string name = p.name;
            if (name.find('\n') != std::string::npos)
                body["name"] = "stored earlier";
            ids.push_back(idOf(asOwner("POST", "/products", body)));
            // The update needs the id that the line above has just stored, so it has to follow the
            // create.
            if (name.find('\n') != std::string::npos)
                db->execute("UPDATE products SET name = ? WHERE id = ?", Json::array({name, ids.back()}));
        }
        // A second variant without stock, a product without variants, a deleted product and
        // another shop's product.
        const auto teaLarge = db->insert("product_variants", Json{{"product_id", ids[0]},
                                                                  {"sku", "TEA-L"},
                                                                  {"variant_label", "Large"},
                                                                  {"wholesale_price", 2.75},
                                                                  {"cost_price", 1.5},
                                                                  {"sale_price", 3},
                                                                  {"created_at", "2025-01-02 03:04:05"},
                                                                  {"updated_at", "2025-01-02 03:04:05"}});
        teaLargeVariant = teaLarge;
        db->insert("products", Json{{"tenant_id", tenant}, {"name", "Empty shell"}});
        const auto gone =
            db->insert("products", Json{{"tenant_id", tenant}, {"name", "Gone"}, {"is_deleted", 1}});
        // The deleted product still has a variant that is not marked deleted itself. A query that
        // joins from variants and forgets the product's flag would bring it into a reply and
        // change the text.
        db->insert("product_variants", Json{{"product_id", gone}, {"cost_price", 1}});
        const auto other = db->insert("tenants", Json{{"name", "Other Shop"}});
        db->insert("products", Json{{"tenant_id", other}, {"name", "Foreign"}});

        // Tea has two variants by now. Ordering by id takes the one created with the product, so
        // position 0 stands for that one and not for the Large variant.
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const Json variant = db->selectOne(
                "SELECT id FROM product_variants WHERE product_id = ? ORDER BY id", Json::array({ids[i]}));
            variantIds.push_back(variant["id"].get<std::int64_t>());
        }
        // Stock in thirds and tenths, so sums meet float noise.
        const std::vector<std::pair<double, double>> levels{{0.1, 0.2}, {10.333, 3}, {0.3, 5},
                                                            {-2, 0},    {7.5, 7.5},  {1e6, 12.125}};
        // This only updates, so it relies on the stock rows being there already. An UPDATE that
        // matches no row changes nothing and raises no SQL error.
        for (std::size_t i = 0; i < levels.size(); ++i) {
            db->execute(
                "UPDATE stock_levels SET quantity_on_hand = ?, reorder_level = ? WHERE product_variant_id = "
                "?",
                Json::array({levels[i].first, levels[i].second, variantIds[i]}));
        }
    }

    // The four users start alike and three are then changed in one way each, which leaves Zed as
    // the plain case. Names are not created in alphabetical order, so a reply sorted by name
    // differs from one in order of creation.
    void seedPeople() {
        // The permissions go in as the JSON text of the array, which is why the array is dumped
        // first.
        const auto cashierRole = db->insert(
            "roles", Json{{"tenant_id", tenant},
                          {"name", "Cashier"},
                          {"permissions", Json::array({"pos.sell", "catalog.view", "reports.view"}).dump()}});
        for (const char* name : {"Zed", "Amy", "B\xC3\xA9la", "Carl"}) {
            asOwner("POST", "/users",
                    Json{{"name", name},
                         {"username", std::string("u-") + name},
                         {"password", "secret1"},
                         {"role_id", cashierRole}});
        }
        // A user whose role has gone, one with a PIN and one deactivated.
        db->execute("UPDATE users SET role_id = NULL WHERE name = 'B\xC3\xA9la'");
        db->execute("UPDATE users SET pin = '1234' WHERE name = 'Amy'");
        db->execute("UPDATE users SET is_deleted = 1 WHERE name = 'Carl'");
    }

    void seedPurchasing() {
        const auto acme = idOf(asOwner("POST", "/suppliers", Json{{"name", "Acme"}}));
        const auto zeta = idOf(asOwner("POST", "/suppliers", Json{{"name", "Zeta & Sons"}}));
        // Places an order from pairs of product position and quantity, and answers its data with
        // the line ids needed for receiving. The unit cost is 0.5 plus the position, so the first
        // order comes to 10 * 0.5 + 2.5 * 1.5 + 1 * 2.5 = 11.25.
        const auto order = [&](std::int64_t supplier,
                               const std::vector<std::pair<std::size_t, double>>& lines) {
            Json body{{"supplier_id", supplier}, {"lines", Json::array()}};
            for (const auto& [v, qty] : lines) {
                body["lines"].push_back(Json{{"product_variant_id", variantIds[v]},
                                             {"quantity_ordered", qty},
                                             {"unit_cost", 0.5 + static_cast<double>(v)}});
            }
            return asOwner("POST", "/purchase-orders", body)["data"];
        };
        const Json first = order(acme, {{0, 10}, {1, 2.5}, {2, 1}});
        // An hour between orders keeps their times apart, so sorting by time leaves no ties. After
        // both steps the clock stands at 12:00 for the rest of the test.
        clock.advanceSeconds(3600);
        const Json second = order(zeta, {{3, 4}, {4, 0.125}});
        clock.advanceSeconds(3600);
        order(acme, {{5, 1}});
        // Receive part of the first order with an expiry date, so payables and expiry have rows.
        const std::string path =
            "/purchase-orders/" + std::to_string(first["id"].get<std::int64_t>()) + "/receive";
        // Takes 6 of the 10 ordered on the first line, all 2.5 of the second and none of the
        // third, so one order shows a part-received, a complete and an untouched line.
        asOwner(
            "POST", path,
            Json{{"lines", Json::array({Json{{"line_id", first["lines"][0]["id"]},
                                             {"quantity", 6},
                                             {"expiry_date", "2025-07-01"}},
                                        Json{{"line_id", first["lines"][1]["id"]}, {"quantity", 2.5}}})}});
        // The goods received cost 6 * 0.5 + 2.5 * 1.5 = 6.75, so a payment of 3.3 leaves the
        // supplier partly paid.
        asOwner("POST", "/supplier-accounts/" + std::to_string(acme) + "/payments", Json{{"amount", 3.3}});
        // Both expenses fall inside the range the test asks for and add up to 270.49.
        asOwner("POST", "/expenses",
                Json{{"category", "Rent"}, {"amount", 250.5}, {"expense_date", "2025-06-10"}});
        asOwner("POST", "/expenses",
                Json{{"category", "Power"}, {"amount", 19.99}, {"expense_date", "2025-06-14"}});
        firstOrder = first["id"].get<std::int64_t>();
        (void)second;
    }

    // Sales as the till stores them (a return is a sale of type "return" with positive figures).
    void seedSales() {
        int invoice = 0;
        // Writes a sale with its lines and one payment for the full amount. A unit costs 1.25 plus
        // the product's position, so the first sale below comes to 3 * 1.25 + 0.5 * 2.25 = 4.875.
        const auto sale = [&](const std::string& at, const std::string& type,
                              const std::vector<std::pair<std::size_t, double>>& lines, const char* method) {
            // Summed before any insert, because the sale row is written first and its id is needed
            // by the lines and the payment.
            double grand = 0;
            for (const auto& [v, qty] : lines)
                grand += qty * (1.25 + static_cast<double>(v));
            const auto id = db->insert("sales", Json{{"tenant_id", tenant},
                                                     {"branch_id", branch},
                                                     {"cashier_id", ownerId},
                                                     {"invoice_number", "INV-" + std::to_string(++invoice)},
                                                     {"sale_type", type},
                                                     {"subtotal", grand},
                                                     {"tax_total", 0},
                                                     {"discount_total", 0},
                                                     {"grand_total", grand},
                                                     {"sale_date", at},
                                                     {"created_at", at},
                                                     {"updated_at", at}});
            for (const auto& [v, qty] : lines) {
                db->insert("sale_lines", Json{{"sale_id", id},
                                              {"product_variant_id", variantIds[v]},
                                              {"quantity", qty},
                                              {"unit_price", 1.25 + static_cast<double>(v)},
                                              {"tax_amount", 0.1 * qty},
                                              {"line_total", qty * (1.25 + static_cast<double>(v))}});
            }
            db->insert("payments",
                       Json{{"sale_id", id}, {"method", method}, {"amount", grand}, {"paid_at", at}});
        };
        sale("2025-06-01 09:00:00", "sale", {{0, 3}, {1, 0.5}}, "cash");
        sale("2025-06-10 18:30:00", "sale", {{2, 1}, {0, 1}, {5, 2}}, "card");
        // The last second of a day: read in a zone east of UTC, this sale would move to the next
        // day and change the figures by day.
        sale("2025-06-14 23:59:59", "sale", {{4, 1.333}}, "cash");
        sale("2025-06-15 08:00:00", "return", {{0, 1}}, "cash");
        // The earliest sale is inserted last, so order by id and order by date differ. It still
        // lies inside the range, which starts on 1 May.
        sale("2025-05-20 12:00:00", "sale", {{3, 2}}, "cash");
    }

    // The kept replies hold business days of a shop in UTC; the seeded times are UTC, so the
    // test pins the zone and holds under any TZ the suite runs in.
    ZoneGuard utc{"UTC"};
    // Today is also the last day of the range in the test, and the received batch expires 16 days
    // later.
    FixedClock clock{"2025-06-15 10:00:00"};
    // One variant id for each product in the table of seedCatalogue, at the same position.
    std::vector<std::int64_t> variantIds;
    std::int64_t teaLargeVariant = 0;
    std::int64_t firstOrder = 0;
};

// Each entry: a line "== GET <path>" and a line with the reply's encoded text.
std::string repliesText(const std::vector<std::pair<std::string, std::string>>& replies) {
    // JSON escapes line breaks inside strings, so even the product name that holds one stays on
    // the reply's single line.
    std::string out;
    for (const auto& [path, text] : replies)
        out += "== GET " + path + "\n" + text + "\n";
    return out;
}

TEST_F(LargeRepliesTest, RepliesMatchTheKeptText) {
    const std::string range = "?from=2025-05-01&to=2025-06-15";
    // The order here is the order of the kept text. A path moved or inserted makes the comparison
    // fail from that place on until the text is written anew.
    const std::vector<std::string> paths{
        "/products",
        "/categories",
        "/uoms",
        "/suppliers",
        "/users",
        "/roles",
        "/purchase-orders",
        "/purchase-orders/" + std::to_string(firstOrder),
        "/supplier-accounts",
        "/reports/payables",
        "/reports/expiry",
        "/stock/reorder",
        "/stock/low",
        "/expenses" + range,
        "/dashboard",
        "/reports/sales" + range,
        "/reports/purchases" + range,
        "/reports/stock",
        "/reports/profit" + range,
        "/reports/cashiers" + range,
        "/reports/payments" + range,
        "/reports/pnl" + range,
        "/audit",
    };
    std::vector<std::pair<std::string, std::string>> replies;
    for (const auto& path : paths)
        replies.emplace_back(path, mw::encodeJson(asOwner("GET", path)));
    const std::string actual = repliesText(replies);

    // A run that writes the text ends as skipped, so it can't be mistaken for a comparison that
    // passed.
    if (const char* target = std::getenv("MIRROWEN_WRITE_GOLDEN")) {
        writeFile(target, actual);
        GTEST_SKIP() << "wrote " << target;
    }
    const std::string kept = readFile(MIRROWEN_GOLDEN_REPLIES);
    // Stops on an empty text with the path in the message, instead of reporting the first route as
    // different at byte 0.
    ASSERT_FALSE(kept.empty()) << "no kept replies at " << MIRROWEN_GOLDEN_REPLIES;
    // Route by route, so a failure names the route and where its text first differs.
    std::size_t at = 0;
    for (const auto& [path, text] : replies) {
        const std::string entry = "== GET " + path + "\n" + text + "\n";
        // All earlier entries matched in full, so at is never beyond the end of kept and substr
        // doesn't throw. Near the end it may answer fewer bytes, which then counts as a
        // difference.
        const std::string keptEntry = kept.substr(at, entry.size());
        if (keptEntry != entry) {
            // Finds the first differing byte. If one text is merely the start of the other, i
            // stops at the end of the shorter one.
            std::size_t i = 0;
            while (i < entry.size() && i < keptEntry.size() && entry[i] == keptEntry[i])
                ++i;
            // Shows up to 160 bytes of each text, starting 60 before the difference: for i = 200
            // that is bytes 140 to 299. Below 60 it starts at the beginning of the entry.
            ADD_FAILURE() << "GET " << path << " differs from the kept reply at byte " << i
                          << ":\n  kept: " << keptEntry.substr(i > 60 ? i - 60 : 0, 160)
                          << "\n  now:  " << entry.substr(i > 60 ? i - 60 : 0, 160);
            // Once an entry differs, the start of the next one in the kept text is unknown, so
            // comparing further would only report false differences.
            return;
        }
        at += entry.size();
    }
    // The loop proves that the replies are the start of the kept text; this proves that nothing
    // follows them.
    EXPECT_EQ(at, kept.size()) << "the kept text holds more routes than the test asks for";
}

}  // namespace
}  // namespace mwtest

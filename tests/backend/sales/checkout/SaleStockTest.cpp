/*
 * Checks what a sale takes out of the shop: stock levels, batches, recipe ingredients and serial
 * numbers. Each test writes its stock through the fixture, sells through the sales route, and
 * reads the rows back or compares the refusal's message. The warranty date is also tested by
 * itself, since it depends on month lengths and on the shop's time zone.
 */
#include "SaleEffectsFixture.h"

#include "backend/sales/effects/SaleSerials.h"
#include "core/values/Numbers.h"

#include <gtest/gtest.h>

using mw::Json;

namespace {

class SaleStock : public mwtest::SaleEffectsFixture {};

TEST_F(SaleStock, BatchesGoSoonestExpiryFirstThenTheLevelAlone) {
    const auto v = variant("Milk", 2);
    stock(v, 20);
    const auto late = batch(v, 2, "2025-06-01", "2025-01-02 08:00:00");
    const auto sameDayLater = batch(v, 1, "2025-05-01", "2025-01-05 08:00:00");
    const auto sameDayEarlier = batch(v, 3, "2025-05-01", "2025-01-03 08:00:00");
    // The oldest delivery of all, but without an expiry date, so it has to come last.
    const auto noExpiry = batch(v, 5, nullptr, "2025-01-01 08:00:00");
    // This batch and the next expire before all the others, so either would be used first if
    // deleted batches or other branches were not left out.
    const auto deleted = batch(v, 4, "2025-04-01", "2025-01-01 08:00:00", Json{{"is_deleted", 1}});
    // The this-> is needed: the new local variable has the member's name and already hides it
    // inside its own initialiser.
    const auto otherBranch =
        batch(v, 4, "2025-04-01", "2025-01-01 08:00:00", Json{{"branch_id", this->otherBranch}});

    // The 7.5 are taken as 3 and 1 from the two May batches, the earlier delivery first, then 2
    // from June, and the last 1.5 from the batch without expiry, which keeps 3.5.
    sell(Json::array({line(v, 7.5)}), Json::array({cash(15)}));
    EXPECT_DOUBLE_EQ(remaining(sameDayEarlier), 0);
    EXPECT_DOUBLE_EQ(remaining(sameDayLater), 0);
    EXPECT_DOUBLE_EQ(remaining(late), 0);
    EXPECT_DOUBLE_EQ(remaining(noExpiry), 3.5);
    EXPECT_DOUBLE_EQ(remaining(deleted), 4);
    EXPECT_DOUBLE_EQ(remaining(otherBranch), 4);
    EXPECT_DOUBLE_EQ(onHand(v), 12.5);
    // A batch that was drawn from gets the time of the sale, and one that was passed over keeps
    // its old time.
    EXPECT_EQ(db->scalar("SELECT updated_at FROM stock_batches WHERE id = ?", Json::array({noExpiry})),
              "2025-03-20 10:00:00");
    EXPECT_EQ(db->scalar("SELECT updated_at FROM stock_batches WHERE id = ?", Json::array({deleted})),
              "2025-01-01 08:00:00");

    // Past the last batch the stock level alone carries what is sold.
    sell(Json::array({line(v, 5)}), Json::array({cash(10)}));
    // Of the 5 sold, 3.5 empty the last batch and 1.5 have no batch behind them, while the level
    // falls by all 5.
    EXPECT_DOUBLE_EQ(remaining(noExpiry), 0);
    EXPECT_DOUBLE_EQ(onHand(v), 7.5);
}

TEST_F(SaleStock, TheCheckAddsUpEachVariantAcrossLines) {
    const auto v = variant("Bread", 1);
    // No stock level is written for this one, and the missing row counts as 0 available.
    const auto noRow = variant("Unstocked", 1);
    stock(v, 2.5);
    // Either line of 1.5 would fit into 2.5 by itself; only their sum of 3 is too much.
    EXPECT_EQ(
        refusedSale(Json::array({line(v, 1.5), line(v, 1.5)}), Json::array({cash(3)})).message,
        "Insufficient stock for product variant " + std::to_string(v) + ": 2.5 available, 3 requested.");
    EXPECT_EQ(
        refusedSale(Json::array({line(v, 1), line(noRow, 1)}), Json::array({cash(2)})).message,
        "Insufficient stock for product variant " + std::to_string(noRow) + ": 0 available, 1 requested.");
    // Selling exactly what is on hand is allowed and leaves 0.
    sell(Json::array({line(v, 1.2), line(v, 1.3)}), Json::array({cash(2.5)}));
    EXPECT_DOUBLE_EQ(onHand(v), 0);
    // A preview prices what is not on hand.
    EXPECT_NO_THROW(call("POST", "/sales/preview", Json{{"lines", Json::array({line(v, 9)})}}, owner));
}

TEST_F(SaleStock, ARecipeLowersItsIngredientsAndNotItself) {
    const auto soup = variant("Soup", 4);
    const auto stockCube = variant("Stock cube", 0.5);
    const auto onion = variant("Onion", 0.2);
    recipe(soup, stockCube, 0.2);
    recipe(soup, onion, 0.333);
    stock(soup, 0);  // the dish's own level is never checked or moved
    stock(stockCube, 1);
    stock(onion, 2);
    const auto onionBatch = batch(onion, 2, "2025-04-01", "2025-03-01 08:00:00");

    // Six soups need 6 x 0.2 = 1.2 cubes but only 1.998 of the 2 onions, so the cube is the one
    // named.
    EXPECT_EQ(refusedSale(Json::array({line(soup, 6)}), Json::array({cash(24)})).message,
              "Insufficient stock for product variant " + std::to_string(stockCube) +
                  ": 1 available, 1.2 requested.");
    // The recipe's need and a line of the ingredient itself add up: 0.6 + 0.5 is more than 1.
    EXPECT_EQ(
        refusedSale(Json::array({line(soup, 3), line(stockCube, 0.5)}), Json::array({cash(12.25)})).message,
        "Insufficient stock for product variant " + std::to_string(stockCube) +
            ": 1 available, 1.1 requested.");

    sell(Json::array({line(soup, 3)}), Json::array({cash(12)}));
    // Three soups use 0.6 cube and 0.999 onion, leaving 0.4 and 1.001. An ingredient is drawn from
    // its batch as well as its level. The products of fractions are not exact in binary, so these
    // are compared with a small tolerance.
    EXPECT_DOUBLE_EQ(onHand(soup), 0);
    EXPECT_NEAR(onHand(stockCube), 0.4, 1e-9);
    EXPECT_NEAR(onHand(onion), 1.001, 1e-9);
    EXPECT_NEAR(remaining(onionBatch), 1.001, 1e-9);
}

class SaleSerials : public mwtest::SaleEffectsFixture {
  protected:
    // Gives null when the serial is not stored, which the tests use to show that nothing was
    // recorded.
    Json serialRow(const std::string& serial) {
        return db->selectOne("SELECT * FROM serial_numbers WHERE serial = ?", Json::array({serial}));
    }
    // Takes any JSON value, so that a test can also send something that is not a list.
    static Json withSerials(std::int64_t v, double quantity, const Json& serials) {
        return line(v, quantity, Json{{"serials", serials}});
    }
};

TEST_F(SaleSerials, SoldSerialsAreRecordedWithTheirWarrantyEnd) {
    clock.set("2025-01-31 10:00:00");
    const auto phone = serialVariant("Phone", 100, 1);
    const auto plain = variant("Case", 5);
    stock(phone, 5);
    stock(plain, 5);
    const auto buyer = customer("Bea");
    // Serials are trimmed and blank ones dropped before they are counted, so three entries match a
    // quantity of 2. The case does not track serials, and the one sent with it is passed over.
    const Json sale = sell(Json::array({withSerials(phone, 2, Json::array({" SN-1 ", "SN-2", ""})),
                                        line(plain, 1, Json{{"serials", Json::array({"ignored"})}})}),
                           Json::array({cash(205)}), Json{{"customer_id", buyer}});
    const Json row = serialRow("SN-1");
    ASSERT_TRUE(row.is_object());
    EXPECT_EQ(row["status"], "sold");
    EXPECT_EQ(row["sale_id"], sale["id"]);
    EXPECT_EQ(row["customer_id"], buyer);
    EXPECT_EQ(row["variant_id"], phone);
    EXPECT_EQ(row["product_id"], productOf(phone));
    EXPECT_EQ(row["sold_at"], "2025-01-31 10:00:00");
    // One month after 31 January would be 31 February; the three days beyond the 28th run over to
    // 3 March.
    EXPECT_EQ(row["warranty_until"], "2025-03-03 00:00:00");
    EXPECT_EQ(serialRow("SN-2")["warranty_until"], "2025-03-03 00:00:00");
    EXPECT_TRUE(serialRow("ignored").is_null());

    EXPECT_EQ(
        refusedSale(Json::array({withSerials(phone, 1, Json::array({"SN-2"}))}), Json::array({cash(100)}))
            .message,
        "The serial number SN-2 has already been sold.");
    // Taken back through the serial routes, it can be sold again and its old row goes.
    call("POST", "/serials/SN-2/return", Json::object(), owner);
    const Json again =
        sell(Json::array({withSerials(phone, 1, Json::array({"SN-2"}))}), Json::array({cash(100)}));
    // The new sale replaces the returned row instead of adding a second one for the same serial.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM serial_numbers WHERE serial = 'SN-2'"), 1);
    EXPECT_EQ(serialRow("SN-2")["sale_id"], again["id"]);
    EXPECT_EQ(serialRow("SN-2")["status"], "sold");
    // The second sale has no customer, and the earlier buyer must not stay on the serial.
    EXPECT_TRUE(serialRow("SN-2")["customer_id"].is_null());
}

TEST_F(SaleSerials, BadSerialsAreRefusedLineByLine) {
    const auto phone = serialVariant("Phone", 100, 12);
    const auto plain = variant("Case", 5);
    stock(phone, 10);
    stock(plain, 10);
    db->insert("serial_numbers", Json{{"tenant_id", tenant},
                                      {"product_id", productOf(phone)},
                                      {"variant_id", phone},
                                      {"serial", "OLD"},
                                      {"status", "sold"}});
    struct Case {
        const char* what;
        Json lines;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"fractional quantity", Json::array({withSerials(phone, 1.5, Json::array({"A", "B"}))}),
         "Line 1: an item with serial numbers is sold one at a time."},
        {"too few", Json::array({line(plain, 1), withSerials(phone, 2, Json::array({"A", "  "}))}),
         "Line 2: enter 2 serial number(s), one for each item."},
        {"none at all", Json::array({line(phone, 1)}),
         "Line 1: enter 1 serial number(s), one for each item."},
        {"not a list", Json::array({withSerials(phone, 1, "A")}),
         "Line 1: enter 1 serial number(s), one for each item."},
        {"twice in a line", Json::array({withSerials(phone, 2, Json::array({"A", " A"}))}),
         "Line 1: the same serial number is entered twice."},
        {"twice across lines",
         Json::array({withSerials(phone, 1, Json::array({"A"})), line(plain, 1),
                      withSerials(phone, 1, Json::array({"A"}))}),
         "Line 3: the same serial number is entered twice."},
        {"already sold", Json::array({withSerials(phone, 2, Json::array({"B", "OLD"}))}),
         "The serial number OLD has already been sold."},
    };
    // The 500 in cash is more than any of these baskets costs, so a short payment cannot be the
    // reason for the refusal.
    for (const Case& c : cases)
        EXPECT_EQ(refusedSale(c.lines, Json::array({cash(500)})).message, c.message) << c.what;
    // Only the row written above is left: "B" was fine by itself but came in a refused sale, so it
    // was not stored.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM serial_numbers"), 1);
    // Serial numbers are not asked of a preview.
    EXPECT_NO_THROW(call("POST", "/sales/preview", Json{{"lines", Json::array({line(phone, 1.5)})}}, owner));
}

TEST(WarrantyUntil, AddsMonthsAndRunsOverTheMonthEnd) {
    mwtest::ZoneGuard utc("UTC");
    struct Case {
        const char* sold;
        int months;
        Json until;
    };
    // A day the target month lacks runs on into the next one. 31 January plus one month ends on 2
    // March in a leap year and on 3 March otherwise, and 29 February plus twelve months ends on 1
    // March. No warranty months give null, not the day of the sale.
    const Case cases[] = {
        {"2025-01-31 10:00:00", 1, "2025-03-03 00:00:00"},
        {"2024-01-31 10:00:00", 1, "2024-03-02 00:00:00"},
        {"2024-02-29 23:59:59", 12, "2025-03-01 00:00:00"},
        {"2025-11-30 08:00:00", 3, "2026-03-02 00:00:00"},
        {"2025-12-15 08:00:00", 1, "2026-01-15 00:00:00"},
        {"2025-05-10 08:00:00", 120, "2035-05-10 00:00:00"},
        {"2025-05-10 08:00:00", 0, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mw::warrantyUntil(c.sold, c.months), c.until) << c.sold << " " << c.months;
}

TEST(WarrantyUntil, CountsFromTheShopsLocalDayOfTheSale) {
    // 22:00 UTC on the 31st is already 1 February in Karachi.
    mwtest::ZoneGuard karachi("Asia/Karachi");
    // Counted from the UTC day, the 31st, the answer would have been 3 March.
    EXPECT_EQ(mw::warrantyUntil("2025-01-31 22:00:00", 1), "2025-03-01 00:00:00");
    mwtest::ZoneGuard newYork("America/New_York");
    // In New York it is still 22:00 on 28 February, so the month ends on 28 March and not on 1
    // April.
    EXPECT_EQ(mw::warrantyUntil("2025-03-01 03:00:00", 1), "2025-03-28 00:00:00");
}

}  // namespace

// What a return changes beyond its own rows: the customer's store credit, the till's figures,
// stock of recipe products and full batches, and sales of another shop.
#include "../checkout/SaleEffectsFixture.h"

#include <gtest/gtest.h>

#include <string>

using mw::Json;

namespace {

class ReturnEffects : public mwtest::SaleEffectsFixture {
  protected:
    void SetUp() override {
        SaleEffectsFixture::SetUp();
        goods = variant("Goods", 50);
        stock(goods, 100);
    }
    std::string returnsOf(const Json& sale) const { return "/sales/" + sale["id"].dump() + "/returns"; }
    Json giveBack(const Json& sale, std::size_t lineIndex, double quantity) {
        const Json body{
            {"lines", {{{"sale_line_id", sale["lines"][lineIndex]["id"]}, {"quantity", quantity}}}},
            {"reason", "changed mind"}};
        return call("POST", returnsOf(sale), body, owner)["data"];
    }
    double creditOf(std::int64_t customerId) {
        return mw::toDouble(customerRow(customerId)["credit_balance"]);
    }
    std::int64_t pointsOf(std::int64_t customerId) {
        return customerRow(customerId)["loyalty_points"].get<std::int64_t>();
    }
    double expectedCash() {
        return mw::toDouble(
            call("GET", "/shifts/current", Json::object(), owner)["data"]["summary"]["expected_cash"]);
    }

    std::int64_t goods = 0;
};

TEST_F(ReturnEffects, StoreCreditOwedFallsByTheReturnedShareAndNeverBelowZero) {
    const struct {
        const char* name;
        double balanceBeforeReturn;  // what the customer owes when the return is made
        double after;
    } cases[] = {
        {"half of 30 on credit comes off", 30, 15},
        {"a smaller debt ends at zero", 10, 0},
    };
    for (const auto& c : cases) {
        const auto bea = customer(c.name, Json{{"credit_limit", 1000}});
        const Json sale = sell(Json::array({line(goods, 2)}),
                               Json::array({pay("store_credit", 30), cash(70)}), Json{{"customer_id", bea}});
        ASSERT_DOUBLE_EQ(creditOf(bea), 30) << c.name;
        db->execute("UPDATE customers SET credit_balance = ? WHERE id = ?",
                    Json::array({c.balanceBeforeReturn, bea}));
        const Json r = giveBack(sale, 0, 1);
        EXPECT_EQ(r["grand_total"], "50.00") << c.name;
        EXPECT_DOUBLE_EQ(creditOf(bea), c.after) << c.name;
    }

    // Without store credit among the payments the balance is left alone.
    const auto cy = customer("Cy", Json{{"credit_limit", 1000}, {"credit_balance", 40}});
    const Json cashSale =
        sell(Json::array({line(goods, 1)}), Json::array({cash(50)}), Json{{"customer_id", cy}});
    giveBack(cashSale, 0, 1);
    EXPECT_DOUBLE_EQ(creditOf(cy), 40);
}

TEST_F(ReturnEffects, WhatWentBackToTheAccountIsNotPaidOutOfTheDrawerAgain) {
    const auto part = variant("Tractor part", 287.50);
    stock(part, 100);
    const struct {
        const char* name;
        double price;
        Json payments;
        Json
            balanceBeforeReturn;  // what the customer owes when the return is made; null: as the sale left it
        const char* creditBack;
        const char* cashRefund;
        double balanceAfter;
    } cases[] = {
        {"all on account", 287.50, Json::array({pay("store_credit", 575)}), nullptr, "287.50", "0.00",
         287.50},
        {"part on account", 50, Json::array({pay("store_credit", 30), cash(70)}), nullptr, "15.00", "35.00",
         15},
        // The customer paid most of the debt off in cash: that share comes back in cash.
        {"debt paid down", 50, Json::array({pay("store_credit", 30), cash(70)}), 10, "10.00", "40.00", 0},
        {"card", 50, Json::array({card(100)}), nullptr, "0.00", "50.00", 0},
    };
    for (const auto& c : cases) {
        const auto who = customer(c.name, Json{{"credit_limit", 1000}});
        const auto item = c.price == 50 ? goods : part;
        const Json sale = sell(Json::array({line(item, 2)}), c.payments, Json{{"customer_id", who}});
        ASSERT_EQ(sale["grand_total"], mw::decimalText(c.price * 2, 2)) << c.name;
        if (!c.balanceBeforeReturn.is_null())
            db->execute("UPDATE customers SET credit_balance = ? WHERE id = ?",
                        Json::array({c.balanceBeforeReturn, who}));
        const double drawer = expectedCash();
        const Json r = giveBack(sale, 0, 1);
        EXPECT_EQ(r["grand_total"], mw::decimalText(c.price, 2)) << c.name;
        EXPECT_EQ(r["credit_back"], c.creditBack) << c.name;
        EXPECT_EQ(r["cash_refund"], c.cashRefund) << c.name;
        EXPECT_DOUBLE_EQ(creditOf(who), c.balanceAfter) << c.name;
        EXPECT_DOUBLE_EQ(expectedCash(), mw::roundMoney(drawer - mw::toDouble(r["cash_refund"]))) << c.name;
    }
    const Json summary = call("GET", "/shifts/current", Json::object(), owner)["data"]["summary"];
    EXPECT_EQ(summary["returns_total"], 437.50);
    EXPECT_EQ(summary["cash_refunds"], 125.0);
    EXPECT_EQ(summary["account_refunds"], 312.50);
    // Cash taken 70 + 70, paid out 125.
    EXPECT_EQ(summary["expected_cash"], 15.0);
}

TEST_F(ReturnEffects, ASaleReturnedInPartsGivesBackItsCreditAndCashExactly) {
    // 3 at 33.33 with 50 on account: a third of 50 rounds to 16.67, three of which would be 50.01.
    const auto third = variant("Third", 33.33);
    stock(third, 10);
    const auto bea = customer("Bea", Json{{"credit_limit", 1000}});
    const Json sale = sell(Json::array({line(third, 3)}), Json::array({pay("store_credit", 50), cash(49.99)}),
                           Json{{"customer_id", bea}});
    double credit = 0, cashBack = 0;
    for (int i = 0; i < 3; ++i) {
        const Json r = giveBack(sale, 0, 1);
        credit = mw::roundMoney(credit + mw::toDouble(r["credit_back"]));
        cashBack = mw::roundMoney(cashBack + mw::toDouble(r["cash_refund"]));
    }
    EXPECT_DOUBLE_EQ(credit, 50);
    EXPECT_DOUBLE_EQ(cashBack, 49.99);
    EXPECT_DOUBLE_EQ(creditOf(bea), 0);
    EXPECT_DOUBLE_EQ(expectedCash(), 0);
}

TEST_F(ReturnEffects, PointsFollowTheReturnedGoods) {
    setting("loyalty.enabled", "1");
    setting("loyalty.point_value", "0.01");
    setting("loyalty.earn_per", "10");
    // 100 paid 10.00 in points (1,000 of them) and 90 in cash: it earns 9 points.
    const auto bea = customer("Bea", Json{{"loyalty_points", 1000}});
    const Json sale = sell(Json::array({line(goods, 2)}), Json::array({pay("loyalty_points", 10), cash(90)}),
                           Json{{"customer_id", bea}});
    ASSERT_EQ(pointsOf(bea), 9);

    // Half back: 4 of the 9 earned go (4.5 rounded down), 500 of the 1,000 spent come back, and
    // the 5.00 those points paid is not handed out as cash as well.
    Json r = giveBack(sale, 0, 1);
    EXPECT_EQ(r["points_taken_back"], 4);
    EXPECT_EQ(r["points_given_back"], 500);
    EXPECT_EQ(r["cash_refund"], "45.00");
    EXPECT_EQ(pointsOf(bea), 505);
    // The rest: the two returns together move exactly what the sale earned and spent.
    r = giveBack(sale, 0, 1);
    EXPECT_EQ(r["points_taken_back"], 5);
    EXPECT_EQ(r["points_given_back"], 500);
    EXPECT_EQ(r["cash_refund"], "45.00");
    EXPECT_EQ(pointsOf(bea), 1000);
    EXPECT_DOUBLE_EQ(expectedCash(), 0);

    // Points already spent elsewhere: the balance stops at 0, and only what was there is taken.
    const auto cy = customer("Cy");
    const Json cashSale =
        sell(Json::array({line(goods, 2)}), Json::array({cash(100)}), Json{{"customer_id", cy}});
    ASSERT_EQ(pointsOf(cy), 10);
    db->execute("UPDATE customers SET loyalty_points = 3 WHERE id = ?", Json::array({cy}));
    r = giveBack(cashSale, 0, 2);
    EXPECT_EQ(r["points_taken_back"], 3);
    EXPECT_EQ(r["points_given_back"], 0);
    EXPECT_EQ(r["cash_refund"], "100.00");
    EXPECT_EQ(pointsOf(cy), 0);
}

TEST_F(ReturnEffects, TheTillShowsTheReturnAndExpectsLessCash) {
    const Json sale = sell(Json::array({line(goods, 2)}), Json::array({cash(100)}));
    giveBack(sale, 0, 1);
    const Json summary = call("GET", "/shifts/current", Json::object(), owner)["data"]["summary"];
    EXPECT_EQ(summary["sales_count"], 1);
    EXPECT_EQ(summary["sales_total"], 100.0);
    EXPECT_EQ(summary["returns_count"], 1);
    EXPECT_EQ(summary["returns_total"], 50.0);
    EXPECT_EQ(summary["net_sales"], 50.0);
    EXPECT_EQ(summary["expected_cash"], 50.0);
}

TEST_F(ReturnEffects, SerialsReadAsReturnedOnceEveryUnitOfTheirVariantIsBack) {
    const auto phone = serialVariant("Phone", 100, 12);
    const auto tablet = serialVariant("Tablet", 200, 12);
    stock(phone, 5);
    stock(tablet, 5);
    const Json sale =
        sell(Json::array({line(phone, 2, Json{{"serials", Json::array({"PH-1", "PH-2"})}}),
                          line(tablet, 1, Json{{"serials", Json::array({"TB-1"})}}), line(goods, 1)}),
             Json::array({cash(450)}));
    const auto unit = [&](const char* serial) {
        return call("GET", std::string("/serials/") + serial, Json::object(), owner)["data"];
    };
    ASSERT_EQ(unit("TB-1")["in_warranty"], true);

    // The tablet and the plain goods come back: the tablet reads as returned, the phones not.
    call("POST", returnsOf(sale),
         Json{{"lines",
               {{{"sale_line_id", sale["lines"][1]["id"]}, {"quantity", 1}},
                {{"sale_line_id", sale["lines"][2]["id"]}, {"quantity", 1}}}},
              {"reason", "changed mind"}},
         owner);
    EXPECT_EQ(unit("TB-1")["status"], "returned");
    EXPECT_EQ(unit("TB-1")["in_warranty"], false);
    EXPECT_EQ(unit("PH-1")["status"], "sold");

    // One of two phones back: which one is not known, so both stay sold; the second makes both returned.
    giveBack(sale, 0, 1);
    EXPECT_EQ(unit("PH-1")["status"], "sold");
    EXPECT_EQ(unit("PH-2")["status"], "sold");
    giveBack(sale, 0, 1);
    EXPECT_EQ(unit("PH-1")["status"], "returned");
    EXPECT_EQ(unit("PH-2")["status"], "returned");

    // A returned unit can be sold again.
    sell(Json::array({line(tablet, 1, Json{{"serials", Json::array({"TB-1"})}})}), Json::array({cash(200)}));
    EXPECT_EQ(unit("TB-1")["status"], "sold");
}

TEST_F(ReturnEffects, RecipeProductsReturnNoStockAndFullBatchesStayFull) {
    const auto flour = variant("Flour", 1);
    stock(flour, 10);
    const auto bread = variant("Bread", 5);
    stock(bread, 0);
    recipe(bread, flour, 2);
    const Json breadSale = sell(Json::array({line(bread, 1)}), Json::array({cash(5)}));
    ASSERT_DOUBLE_EQ(onHand(flour), 8);
    giveBack(breadSale, 0, 1);
    EXPECT_DOUBLE_EQ(onHand(flour), 8);
    EXPECT_DOUBLE_EQ(onHand(bread), 0);

    // A batch that is already full takes nothing back; the level still rises.
    const auto full = batch(goods, 4, nullptr, "2025-03-01 09:00:00");
    const Json sale = sell(Json::array({line(goods, 1)}), Json::array({cash(50)}));
    ASSERT_DOUBLE_EQ(remaining(full), 3);
    db->execute("UPDATE stock_batches SET quantity_remaining = quantity_received WHERE id = ?",
                Json::array({full}));
    const double before = onHand(goods);
    giveBack(sale, 0, 1);
    EXPECT_DOUBLE_EQ(remaining(full), 4);
    EXPECT_DOUBLE_EQ(onHand(goods), before + 1);
}

TEST_F(ReturnEffects, OneSoldLineNeverGivesBackMoreThanItsOwnQuantity) {
    // Two lines of one variant (2 with a discount of 2, and 3): the variant's total would allow 4,
    // but the first line holds only 2 — giving back more would refund money never paid for it.
    const Json sale = sell(Json::array({line(goods, 2, Json{{"discount_amount", 2}}), line(goods, 3)}),
                           Json::array({cash(248)}));
    const Json tooMuch{{"lines", {{{"sale_line_id", sale["lines"][0]["id"]}, {"quantity", 4}}}},
                       {"reason", "changed mind"}};
    EXPECT_EQ(refusal("POST", returnsOf(sale), tooMuch, owner).message,
              "Cannot return 4: only 2 of this item can still be returned.");
    const Json both{{"lines",
                     {{{"sale_line_id", sale["lines"][0]["id"]}, {"quantity", 2}},
                      {{"sale_line_id", sale["lines"][1]["id"]}, {"quantity", 2}}}},
                    {"reason", "changed mind"}};
    const Json r = call("POST", returnsOf(sale), both, owner)["data"];
    EXPECT_EQ(r["subtotal"], "200.00");
    EXPECT_EQ(r["discount_total"], "2.00");
    EXPECT_EQ(r["grand_total"], "198.00");
}

TEST_F(ReturnEffects, AReasonWithAControlCharacterIsRefused) {
    const Json sale = sell(Json::array({line(goods, 2)}), Json::array({cash(248)}));
    const auto before = counts();
    const Json body{{"lines", {{{"sale_line_id", sale["lines"][0]["id"]}, {"quantity", 1}}}},
                    {"reason", std::string("changed\x01 mind")}};
    const mw::ApiError e = refusal("POST", returnsOf(sale), body, owner);
    EXPECT_EQ(e.status, 422);
    EXPECT_EQ(e.message, "The reason field must not contain control characters.");
    EXPECT_EQ(counts(), before);
}

TEST_F(ReturnEffects, ASaleOfAnotherShopIsRefused) {
    const auto foreign = db->insert("sales", Json{{"tenant_id", otherTenant},
                                                  {"branch_id", otherBranch},
                                                  {"cashier_id", idOf("owner")},
                                                  {"invoice_number", "INV-000001"},
                                                  {"sale_type", "sale"},
                                                  {"status", "completed"},
                                                  {"sale_date", "2025-03-19 10:00:00"}});
    const auto before = counts();
    const Json body{{"lines", {{{"sale_line_id", 1}, {"quantity", 1}}}}, {"reason", "changed mind"}};
    const mw::ApiError e = refusal("POST", "/sales/" + std::to_string(foreign) + "/returns", body, owner);
    EXPECT_EQ(e.status, 403);
    EXPECT_EQ(e.message, "This action is unauthorized.");
    EXPECT_EQ(counts(), before);
}

}  // namespace

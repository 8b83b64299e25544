#include "SaleEffectsFixture.h"

#include <gtest/gtest.h>

using mw::Json;

namespace {

class StoreCredit : public mwtest::SaleEffectsFixture {
  protected:
    void SetUp() override {
        SaleEffectsFixture::SetUp();
        goods = variant("Goods", 50);
        stock(goods, 100);
    }
    std::int64_t goods = 0;
};

TEST_F(StoreCredit, BooksWithinTheLimitOnly) {
    const auto bea = customer("Bea", Json{{"credit_limit", 100}, {"credit_balance", 30}});
    EXPECT_EQ(refusedSale(Json::array({line(goods, 2)}), Json::array({pay("store_credit", 70.01), cash(29.99)}),
                          Json{{"customer_id", bea}})
                  .message,
              "This is above the customer's credit limit (70.00 left of 100.00).");

    // Two store-credit payments count together; exactly what is left is allowed.
    sell(Json::array({line(goods, 2)}), Json::array({pay("store_credit", 40), pay("store_credit", 30), cash(30)}),
         Json{{"customer_id", bea}});
    EXPECT_DOUBLE_EQ(mw::toDouble(customerRow(bea)["credit_balance"]), 100);
    EXPECT_EQ(customerRow(bea)["updated_at"], "2025-03-20 10:00:00");
    EXPECT_EQ(refusedSale(Json::array({line(goods, 1)}), Json::array({pay("store_credit", 50)}),
                          Json{{"customer_id", bea}})
                  .message,
              "This is above the customer's credit limit (0.00 left of 100.00).");
}

TEST_F(StoreCredit, NeedsACustomerAndALimit) {
    EXPECT_EQ(refusedSale(Json::array({line(goods, 1)}), Json::array({pay("store_credit", 50)})).message,
              "Store credit needs a customer attached to the sale.");
    const auto noLimit = customer("Cy");
    EXPECT_EQ(refusedSale(Json::array({line(goods, 1)}), Json::array({pay("store_credit", 50)}),
                          Json{{"customer_id", noLimit}})
                  .message,
              "This is above the customer's credit limit (0.00 left of 0.00).");
    // Owing more than the limit shows nothing left, never a negative figure.
    const auto over = customer("Di", Json{{"credit_limit", 1000}, {"credit_balance", 1500}});
    EXPECT_EQ(refusedSale(Json::array({line(goods, 1)}), Json::array({pay("store_credit", 50)}),
                          Json{{"customer_id", over}})
                  .message,
              "This is above the customer's credit limit (0.00 left of 1,000.00).");
}

class Loyalty : public mwtest::SaleEffectsFixture {
  protected:
    void SetUp() override {
        SaleEffectsFixture::SetUp();
        goods = variant("Goods", 57.30);
        stock(goods, 100);
    }
    void loyaltyOn(const std::string& pointValue = "0.01", const std::string& earnPer = "10") {
        setting("loyalty.enabled", "1");
        setting("loyalty.point_value", pointValue);
        setting("loyalty.earn_per", earnPer);
    }
    std::int64_t points(std::int64_t customerId) { return customerRow(customerId)["loyalty_points"].get<std::int64_t>(); }
    std::int64_t goods = 0;
};

TEST_F(Loyalty, PointsAreRedeemedAndEarnedOnWhatElsePaid) {
    loyaltyOn();
    const auto bea = customer("Bea", Json{{"loyalty_points", 99}});
    const Json byPoints = Json::array({pay("loyalty_points", 1.00), card(56.30)});
    EXPECT_EQ(refusedSale(Json::array({line(goods, 1)}), byPoints, Json{{"customer_id", bea}}).message,
              "The customer has only 99 points.");
    EXPECT_EQ(points(bea), 99);

    sell(Json::array({line(goods, 1)}), Json::array({card(57.30)}), Json{{"customer_id", bea}});
    EXPECT_EQ(points(bea), 104);  // 57.30 earns 5

    // 100 points pay 1.00; the 56.30 paid by card still earns 5.
    sell(Json::array({line(goods, 1)}), byPoints, Json{{"customer_id", bea}});
    EXPECT_EQ(points(bea), 104 - 100 + 5);
    EXPECT_EQ(customerRow(bea)["updated_at"], "2025-03-20 10:00:00");

    // A part of a point is a whole point: 0.02 at 0.015 a point takes 2.
    db->execute("UPDATE app_settings SET value = '0.015' WHERE key = 'loyalty.point_value'");
    db->execute("UPDATE customers SET loyalty_points = 10 WHERE id = ?", Json::array({bea}));
    sell(Json::array({line(goods, 1)}), Json::array({pay("loyalty_points", 0.02), card(57.28)}),
         Json{{"customer_id", bea}});
    EXPECT_EQ(points(bea), 10 - 2 + 5);
}

TEST_F(Loyalty, PointsAreNoTenderWithoutACustomerOrAValue) {
    const auto bea = customer("Bea", Json{{"loyalty_points", 1000}});
    const Json byPoints = Json::array({pay("loyalty_points", 7.30), card(50)});
    const std::string unbacked = "Paying with points needs loyalty switched on and a point value above zero.";
    // Loyalty off: points pay for nothing, and no sale earns any.
    EXPECT_EQ(refusedSale(Json::array({line(goods, 1)}), byPoints, Json{{"customer_id", bea}}).message, unbacked);
    sell(Json::array({line(goods, 1)}), Json::array({card(57.30)}), Json{{"customer_id", bea}});
    EXPECT_EQ(points(bea), 1000);

    loyaltyOn("0");
    EXPECT_EQ(refusedSale(Json::array({line(goods, 1)}), byPoints, Json{{"customer_id", bea}}).message, unbacked);
    EXPECT_EQ(refusedSale(Json::array({line(goods, 1)}), byPoints).message,
              "Paying with points needs a customer attached to the sale.");
    // Earning needs no point value; a sale without a customer earns nothing and is not refused.
    sell(Json::array({line(goods, 1)}), Json::array({card(57.30)}), Json{{"customer_id", bea}});
    EXPECT_EQ(points(bea), 1005);
    EXPECT_NO_THROW(sell(Json::array({line(goods, 1)}), Json::array({card(57.30)})));
}

}  // namespace

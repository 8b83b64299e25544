/*
 * Checks the ways of paying that draw on a stored balance: store credit, loyalty points and gift
 * cards. Each group gives a customer or a card a known balance, pays for goods through the sales
 * route, and compares the balance or the refusal's message. The last test runs a refusal for each
 * step of a sale and compares the whole database before and after, then makes one sale that goes
 * through to show that no number was used up.
 */
#include "SaleEffectsFixture.h"

#include <gtest/gtest.h>

using mw::Json;

namespace {

class StoreCredit : public mwtest::SaleEffectsFixture {
  protected:
    // With 100 in stock, none of these sales can be refused for lack of goods.
    void SetUp() override {
        SaleEffectsFixture::SetUp();
        goods = variant("Goods", 50);
        stock(goods, 100);
    }
    std::int64_t goods = 0;
};

TEST_F(StoreCredit, BooksWithinTheLimitOnly) {
    // A limit of 100 with 30 already owed leaves 70, so 70.01 is one cent too much.
    const auto bea = customer("Bea", Json{{"credit_limit", 100}, {"credit_balance", 30}});
    EXPECT_EQ(refusedSale(Json::array({line(goods, 2)}),
                          Json::array({pay("store_credit", 70.01), cash(29.99)}), Json{{"customer_id", bea}})
                  .message,
              "This is above the customer's credit limit (70.00 left of 100.00).");

    // Two store-credit payments count together; exactly what is left is allowed.
    sell(Json::array({line(goods, 2)}),
         Json::array({pay("store_credit", 40), pay("store_credit", 30), cash(30)}),
         Json{{"customer_id", bea}});
    // The 30 owed before plus 40 and 30 from the two payments reach the limit exactly.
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
    // No limit is given for this customer, and that works as a limit of 0, not as unlimited
    // credit.
    const auto noLimit = customer("Cy");
    EXPECT_EQ(refusedSale(Json::array({line(goods, 1)}), Json::array({pay("store_credit", 50)}),
                          Json{{"customer_id", noLimit}})
                  .message,
              "This is above the customer's credit limit (0.00 left of 0.00).");
    // Owing more than the limit shows nothing left, never a negative figure.
    const auto over = customer("Di", Json{{"credit_limit", 1000}, {"credit_balance", 1500}});
    // 1000 - 1500 is -500, which is shown as 0.00. The larger limit also shows that amounts in
    // messages are grouped by thousands.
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
    // By default a point is worth 0.01 and each full 10 paid earns one. The values are passed as
    // text, just as the settings are stored.
    void loyaltyOn(const std::string& pointValue = "0.01", const std::string& earnPer = "10") {
        setting("loyalty.enabled", "1");
        setting("loyalty.point_value", pointValue);
        setting("loyalty.earn_per", earnPer);
    }
    std::int64_t points(std::int64_t customerId) {
        return customerRow(customerId)["loyalty_points"].get<std::int64_t>();
    }
    std::int64_t goods = 0;
};

TEST_F(Loyalty, PointsAreRedeemedAndEarnedOnWhatElsePaid) {
    loyaltyOn();
    const auto bea = customer("Bea", Json{{"loyalty_points", 99}});
    // At 0.01 a point, 1.00 costs 100 points, one more than the customer has. The two payments
    // together make the full 57.30.
    const Json byPoints = Json::array({pay("loyalty_points", 1.00), card(56.30)});
    EXPECT_EQ(refusedSale(Json::array({line(goods, 1)}), byPoints, Json{{"customer_id", bea}}).message,
              "The customer has only 99 points.");
    EXPECT_EQ(points(bea), 99);

    sell(Json::array({line(goods, 1)}), Json::array({card(57.30)}), Json{{"customer_id", bea}});
    EXPECT_EQ(points(bea), 104);  // 57.30 earns 5

    // 100 points pay 1.00; the 56.30 paid by card still earns 5.
    sell(Json::array({line(goods, 1)}), byPoints, Json{{"customer_id", bea}});
    // The points redeemed come off and those earned on the rest are added in the same sale, which
    // leaves 9.
    EXPECT_EQ(points(bea), 104 - 100 + 5);
    EXPECT_EQ(customerRow(bea)["updated_at"], "2025-03-20 10:00:00");

    // A part of a point is a whole point: 0.02 at 0.015 a point takes 2.
    db->execute("UPDATE app_settings SET value = '0.015' WHERE key = 'loyalty.point_value'");
    db->execute("UPDATE customers SET loyalty_points = 10 WHERE id = ?", Json::array({bea}));
    // 0.02 / 0.015 is 1.33, rounded up to 2 so that the shop is not paid short. The 57.28 by card
    // earns 5.
    sell(Json::array({line(goods, 1)}), Json::array({pay("loyalty_points", 0.02), card(57.28)}),
         Json{{"customer_id", bea}});
    EXPECT_EQ(points(bea), 10 - 2 + 5);
}

TEST_F(Loyalty, ATinyEarnRateNeverTakesABalancePastTheBound) {
    setting("loyalty.enabled", "1");
    setting("loyalty.earn_per", "0.000001");  // stored before the setting's range was checked
    const auto bea = customer("Bea", Json{{"loyalty_points", 999'999'000'000}});
    // 57.30 / 0.000001 earns 57,300,000 points, which would lift the balance to 1,000,056,300,000,
    // just past the bound.
    EXPECT_EQ(
        refusedSale(Json::array({line(goods, 1)}), Json::array({card(57.30)}), Json{{"customer_id", bea}})
            .message,
        "The points balance must not be greater than 1000000000000.");
    // The refusal undoes the whole sale: the balance is unchanged and no sale is stored.
    EXPECT_EQ(points(bea), 999'999'000'000);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM sales"), 0);
}

TEST_F(Loyalty, PointsAreNoTenderWithoutACustomerOrAValue) {
    const auto bea = customer("Bea", Json{{"loyalty_points", 1000}});
    const Json byPoints = Json::array({pay("loyalty_points", 7.30), card(50)});
    // The same message serves two cases, loyalty switched off and a point value of 0.
    const std::string unbacked = "Paying with points needs loyalty switched on and a point value above zero.";
    // Loyalty off: points pay for nothing, and no sale earns any.
    EXPECT_EQ(refusedSale(Json::array({line(goods, 1)}), byPoints, Json{{"customer_id", bea}}).message,
              unbacked);
    sell(Json::array({line(goods, 1)}), Json::array({card(57.30)}), Json{{"customer_id", bea}});
    EXPECT_EQ(points(bea), 1000);

    // Switched on, but with points worth nothing, so an amount cannot be turned into a number of
    // points.
    loyaltyOn("0");
    EXPECT_EQ(refusedSale(Json::array({line(goods, 1)}), byPoints, Json{{"customer_id", bea}}).message,
              unbacked);
    // The point value is still 0 here, so the message shows that the missing customer is noticed
    // before the missing value.
    EXPECT_EQ(refusedSale(Json::array({line(goods, 1)}), byPoints).message,
              "Paying with points needs a customer attached to the sale.");
    // Earning needs no point value; a sale without a customer earns nothing and is not refused.
    sell(Json::array({line(goods, 1)}), Json::array({card(57.30)}), Json{{"customer_id", bea}});
    EXPECT_EQ(points(bea), 1005);
    EXPECT_NO_THROW(sell(Json::array({line(goods, 1)}), Json::array({card(57.30)})));
}

}  // namespace

namespace {

class GiftCardTender : public mwtest::SaleEffectsFixture {
  protected:
    void SetUp() override {
        SaleEffectsFixture::SetUp();
        goods = variant("Goods", 10);
        stock(goods, 100);
    }
    double balance(std::int64_t card) {
        return mw::toDouble(db->scalar("SELECT balance FROM gift_cards WHERE id = ?", Json::array({card})));
    }
    // Ordered by id, so the moves come back in the order they were booked.
    Json moves(std::int64_t card) {
        return db->select(
            "SELECT kind, amount, sale_id, created_at FROM gift_card_moves WHERE card_id = ? ORDER BY id",
            Json::array({card}));
    }
    std::int64_t goods = 0;
};

TEST_F(GiftCardTender, IsSpentInPartsUntilEmpty) {
    const auto card = giftCard("1234567890", 20);
    // The code is sent with spaces around it; it still finds the card, and the payment stores it
    // without them. 1.5 x 10 takes 15 of the 20.
    const Json first =
        sell(Json::array({line(goods, 1.5)}), Json::array({giftCardPayment(" 1234567890 ", 15)}));
    EXPECT_DOUBLE_EQ(balance(card), 5);
    EXPECT_EQ(first["payments"][0]["reference"], "1234567890");
    EXPECT_EQ(
        refusedSale(Json::array({line(goods, 1)}), Json::array({giftCardPayment("1234567890", 10)})).message,
        "The gift card 1234567890 has only 5.00 left.");
    // What the card cannot cover is paid in cash, and spending the last 5 is allowed.
    const Json second =
        sell(Json::array({line(goods, 1)}), Json::array({giftCardPayment("1234567890", 5), cash(5)}));
    EXPECT_DOUBLE_EQ(balance(card), 0);
    EXPECT_EQ(db->scalar("SELECT updated_at FROM gift_cards WHERE id = ?", Json::array({card})),
              "2025-03-20 10:00:00");
    const Json m = moves(card);
    // One move for each sale that went through; the refused one between them left none. Money
    // spent is booked as a negative amount.
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0]["kind"], "redeem");
    EXPECT_DOUBLE_EQ(mw::toDouble(m[0]["amount"]), -15);
    EXPECT_EQ(m[0]["sale_id"], first["id"]);
    EXPECT_DOUBLE_EQ(mw::toDouble(m[1]["amount"]), -5);
    EXPECT_EQ(m[1]["sale_id"], second["id"]);
    EXPECT_EQ(m[1]["created_at"], "2025-03-20 10:00:00");
}

TEST_F(GiftCardTender, UnknownInactiveAndBlankCodesAreRefused) {
    giftCard("1111111111", 50, Json{{"is_active", 0}});
    // This card is active and has money on it, but belongs to the other shop, so here it must look
    // the same as an unknown code.
    db->insert(
        "gift_cards",
        Json{{"tenant_id", otherTenant}, {"code", "2222222222"}, {"initial_amount", 50}, {"balance", 50}});
    struct Case {
        Json payment;
        std::string message;
    };
    // A payment without a reference and one with only spaces are both treated as no code entered.
    // The spaces around 999 are gone in the message, so the trimmed code is the one looked up.
    const Case cases[] = {
        {pay("gift_card", 10), "Enter the gift card code."},
        {giftCardPayment("   ", 10), "Enter the gift card code."},
        {giftCardPayment("1111111111", 10), "There is no active gift card with the code \"1111111111\"."},
        {giftCardPayment("2222222222", 10), "There is no active gift card with the code \"2222222222\"."},
        {giftCardPayment(" 999 ", 10), "There is no active gift card with the code \"999\"."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusedSale(Json::array({line(goods, 1)}), Json::array({c.payment})).message, c.message)
            << c.payment.dump();
}

TEST_F(GiftCardTender, TwoPaymentsOnOneCardAddUpAtRedemption) {
    const auto card = giftCard("5555555555", 20);
    // Each passes the check against the balance alone; together they are more than the card holds.
    EXPECT_EQ(refusedSale(Json::array({line(goods, 3)}),
                          Json::array({giftCardPayment("5555555555", 15), giftCardPayment("5555555555", 15)}))
                  .message,
              "The gift card 5555555555 has only 5.00 left.");
    // The first 15 had left 5 on the card when the second was refused, as the message shows. The
    // full 20 is back afterwards, so that first step was undone too.
    EXPECT_DOUBLE_EQ(balance(card), 20);
    EXPECT_TRUE(moves(card).empty());
    sell(Json::array({line(goods, 2)}),
         Json::array({giftCardPayment("5555555555", 12), giftCardPayment("5555555555", 8)}));
    EXPECT_DOUBLE_EQ(balance(card), 0);
    // Each payment books its own move, even when both use the same card.
    EXPECT_EQ(moves(card).size(), 2u);
}

// A refusal at any step of the sale leaves every table of the database exactly as it was.
class RefusedSale : public mwtest::SaleEffectsFixture {};

// Sets up something for each kind of effect, namely stock, a batch, serials, a recipe, a gift
// card, credit and points, so that a change left behind by a refused sale would show in some
// table.
TEST_F(RefusedSale, LeavesEveryTableUnchanged) {
    const auto goods = variant("Goods", 10);
    stock(goods, 5);
    batch(goods, 5, "2025-06-01", "2025-01-01 08:00:00");
    const auto phone = serialVariant("Phone", 10, 12);
    stock(phone, 5);
    const auto soup = variant("Soup", 10);
    const auto cube = variant("Cube", 1);
    recipe(soup, cube, 0.5);
    stock(cube, 1);
    giftCard("1234567890", 15);
    // The customer may still owe 20 and holds 50 points, worth 0.50 in the cases below.
    const auto bea = customer("Bea", Json{{"credit_limit", 20}, {"loyalty_points", 50}});
    setting("loyalty.enabled", "1");
    const Json withBea{{"customer_id", bea}};
    const Json phoneLine = line(phone, 1, Json{{"serials", Json::array({"SN-9"})}});
    // Each refused sale also carries lines and payments that would have moved something.
    const Json busy = Json::array({line(goods, 1), phoneLine});

    struct Case {
        const char* step;
        Json lines;
        Json payments;
        Json extra;
        std::string message;
    };
    // The cases fail at different steps, some only after other payments have been accepted. In
    // "points beyond balance" the gift card and the credit are both within their limits, and only
    // 0.51, one point too many, stops the sale. Apart from the short payment, the amounts in the
    // payment cases add up to the total, so the refusal comes from the balance or the customer.
    const std::vector<Case> cases = {
        {"serials", Json::array({line(goods, 1), line(phone, 1)}), Json::array({cash(20)}), withBea,
         "Line 2: enter 1 serial number(s), one for each item."},
        {"stock", Json::array({line(goods, 6)}), Json::array({cash(60)}), withBea,
         "Insufficient stock for product variant " + std::to_string(goods) + ": 5 available, 6 requested."},
        {"recipe stock", Json::array({line(goods, 1), line(soup, 3)}), Json::array({cash(40)}), withBea,
         "Insufficient stock for product variant " + std::to_string(cube) + ": 1 available, 1.5 requested."},
        {"payment short", busy, Json::array({cash(19)}), withBea,
         "Payment (19) does not cover the total (20)."},
        {"gift card overspent", busy, Json::array({giftCardPayment("1234567890", 16), cash(4)}), withBea,
         "The gift card 1234567890 has only 15.00 left."},
        {"gift card twice", busy,
         Json::array({giftCardPayment("1234567890", 10), giftCardPayment("1234567890", 10)}), withBea,
         "The gift card 1234567890 has only 5.00 left."},
        {"credit without customer", busy, Json::array({pay("store_credit", 5), cash(15)}), Json::object(),
         "Store credit needs a customer attached to the sale."},
        {"credit limit", Json::array({line(goods, 2), phoneLine}),
         Json::array({pay("store_credit", 20.01), cash(9.99)}), withBea,
         "This is above the customer's credit limit (20.00 left of 20.00)."},
        {"points beyond balance", busy,
         Json::array({giftCardPayment("1234567890", 5), pay("store_credit", 5), pay("loyalty_points", 0.51),
                      cash(9.49)}),
         withBea, "The customer has only 50 points."},
        {"points without customer", busy, Json::array({pay("loyalty_points", 0.1), cash(19.9)}),
         Json::object(), "Paying with points needs a customer attached to the sale."},
    };
    // All cases run on the same database without a reset, so each takes its own snapshot first.
    for (const Case& c : cases) {
        const auto before = everyTable();
        EXPECT_EQ(refusedSale(c.lines, c.payments, c.extra).message, c.message) << c.step;
        const auto after = everyTable();
        // Tables are compared one by one, so a failure names the step and the table that changed.
        for (const auto& [table, rows] : before)
            EXPECT_EQ(after.at(table), rows) << c.step << ": " << table;
    }
    // No invoice number was used up: the first sale that goes through is number 1.
    const Json sale = sell(busy,
                           Json::array({giftCardPayment("1234567890", 5), pay("store_credit", 5),
                                        pay("loyalty_points", 0.5), cash(9.5)}),
                           withBea);
    // The payments that were refused in other amounts now fit: 5 from the gift card, 5 on credit,
    // all 50 points and 9.50 in cash make 20. The number carries the clock's date and a count that
    // starts at 1.
    EXPECT_EQ(sale["invoice_number"], "INV-20250320-00001");
    // The first row id is still free as well, so the refused sales used up no ids.
    EXPECT_EQ(sale["id"], 1);
}

}  // namespace

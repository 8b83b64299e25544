/*
 * Checks what a sale costs the buyer: shared discounts, cash rounding, promotions, price sources,
 * taxes, service charge and size limits. Tests built on the fixture write products, settings and
 * promotions first, then post a basket to /sales/preview and compare the returned figures; some
 * also post to /sales to see what is stored or refused. The sharing and step-rounding functions
 * are also called directly, without a shop. Prices are mostly picked so that one wrong order of
 * rounding or discounting changes the expected number.
 */
#include "../SalesFixture.h"
#include "backend/sales/pricing/CashRounding.h"
#include "support/CommaLocale.h"

#include "backend/sales/pricing/SalePricing.h"
#include "core/values/Numbers.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using mw::Json;

class Pricing : public mwtest::SalesFixture {
  protected:
    // Opens the owner's till after the base set-up, so each test starts with one open. A test that
    // prices as another user opens a till for that user too.
    void SetUp() override {
        SalesFixture::SetUp();
        openTill(owner);
    }
    // An empty token stands for the owner. Only the reply's "data" is handed back, so tests that
    // expect a refusal go through refusal() instead.
    Json preview(const Json& body, const std::string& token = "") {
        return call("POST", "/sales/preview", body, token.empty() ? owner : token)["data"];
    }
    // The extra fields are merged last, so they sit beside "lines" in the body, and a key given in
    // both would take its value from extra.
    Json previewOf(std::initializer_list<Json> lines, const Json& extra = Json::object()) {
        Json body{{"lines", Json::array()}};
        for (const Json& l : lines)
            body["lines"].push_back(l);
        body.update(extra);
        return preview(body);
    }
    // Works with or without an existing profile row: the update changes a row that is there, and
    // the count then decides whether one has to be inserted. Inserting straight away could leave a
    // shop with two profiles or fail on a duplicate.
    void withoutDecimals() {
        db->execute("UPDATE shop_profile SET decimals = 0 WHERE tenant_id = ?", Json::array({tenant}));
        if (db->scalar("SELECT COUNT(*) FROM shop_profile WHERE tenant_id = ?", Json::array({tenant})) == 0)
            db->insert("shop_profile", Json{{"tenant_id", tenant}, {"decimals", 0}});
    }
    // Writes the row directly, so a test can store kinds and counts that make no sense. The given
    // columns win over the defaults here, and a column left out takes whatever the table gives it.
    std::int64_t promotion(const Json& columns) {
        Json row{{"tenant_id", tenant}, {"name", "Promo"}};
        row.update(columns);
        return db->insert("promotions", row);
    }
};

TEST_F(Pricing, ThreeEqualLinesShareASaleDiscountTheLastTakingTheRest) {
    const auto v = stocked("Ten", 10);
    const Json p = previewOf({line(v, 1), line(v, 1), line(v, 1)}, Json{{"discount_total", 10}});
    // A third of 10 is 3.333..., so two lines get 3.33 and the last gets 10 - 6.66 = 3.34. The
    // shares then add up to 10.00 rather than 9.99.
    EXPECT_EQ(p["lines"][0]["discount"], 3.33);
    EXPECT_EQ(p["lines"][1]["discount"], 3.33);
    EXPECT_EQ(p["lines"][2]["discount"], 3.34);
    EXPECT_EQ(p["total"], 20.0);
    EXPECT_EQ(p["discount"], 10.0);
}

// Holds the sharing to three rules: no share is negative, none is larger than its line, and
// together they equal the discount to the last place.
TEST(SaleDiscountShares, StayWithinEachLineAndAddUpToTheDiscount) {
    struct Case {
        std::vector<double> nets;
        double discount;
        int places;
        std::vector<double> shares;
    };
    // In the second case the exact shares are 0.024 three times and 0.008. Rounding each to the
    // nearest cent gives 0.02 + 0.02 + 0.02 + 0.01 = 0.07, one cent short, and that cent has to go
    // to a line with room for it, here the third. The case with 0 places shares whole units, so 2
    // over three equal lines becomes 0, 1, 1. Other cases cover a zero line, a zero discount, a
    // discount equal to the whole sale, and four places.
    const Case cases[] = {
        {{10, 10, 10}, 10, 2, {3.33, 3.33, 3.34}},
        // The last line once took the rest and went below zero (-0.01).
        {{0.03, 0.03, 0.03, 0.01}, 0.08, 2, {0.02, 0.02, 0.03, 0.01}},
        {{1, 2}, 0.01, 2, {0, 0.01}},
        {{3, 3, 3}, 2, 0, {0, 1, 1}},
        {{0, 10, 5}, 15, 2, {0, 10, 5}},
        {{4.5, 4.5}, 0, 2, {0, 0}},
        {{999999999999.99, 0.01}, 1e12, 2, {999999999999.99, 0.01}},
        {{0.0003, 0.0001}, 0.0003, 4, {0.0002, 0.0001}},
    };
    // The vectors are compared for exact equality, so each share must be the very double that the
    // decimal literal gives, without leftover binary noise.
    for (const Case& c : cases) {
        EXPECT_EQ(mw::saleDiscountShares(c.nets, c.discount, c.places), c.shares) << c.discount;
    }

    // The fixed seed gives the same 500 baskets on each run, so a failure can be repeated.
    std::mt19937 random(36);
    for (int round = 0; round < 500; ++round) {
        std::vector<double> nets(1 + random() % 6);
        double net = 0;
        // Each line is 0.00 to 4.99, so free lines turn up as well. The inner assignment sets the
        // line's net before it is added to the running sum.
        for (double& n : nets)
            net += n = static_cast<double>(random() % 500) / 100;
        // Picks a discount between zero and the whole net, counted in cents. The + 1 makes the
        // full net reachable and avoids a modulo by zero when all lines are free; the cast cuts
        // downwards, so the discount does not pass the net.
        const double discount = static_cast<double>(random() % (static_cast<unsigned>(net * 100) + 1)) / 100;
        const std::vector<double> shares = mw::saleDiscountShares(nets, discount, 2);
        double sum = 0;
        for (std::size_t i = 0; i < nets.size(); ++i) {
            EXPECT_GE(shares[i], 0);
            EXPECT_LE(shares[i], nets[i]);
            sum += shares[i];
        }
        // Adding doubles leaves small errors, so the sum is rounded to cents before it is compared
        // with the discount.
        EXPECT_EQ(mw::roundMoney(sum, 2), discount);
    }
}

// Sends the tight case of 0.08 off 0.10 through the whole pricing route, to show that the shares
// reach the lines as they were computed.
TEST_F(Pricing, ASaleDiscountLeavesNoLineBelowZero) {
    const auto three = stocked("Three", 0.03), one = stocked("One", 0.01);
    const Json p = previewOf({line(three, 1), line(three, 1), line(three, 1), line(one, 1)},
                             Json{{"discount_total", 0.08}});
    double discounts = 0;
    for (const Json& l : p["lines"]) {
        EXPECT_GE(l["discount"].get<double>(), 0) << p.dump();
        // Each line has a quantity of 1, so its unit price is also the most that can be taken off
        // it.
        EXPECT_LE(l["discount"].get<double>(), l["unit_price"].get<double>()) << p.dump();
        discounts += l["discount"].get<double>();
    }
    EXPECT_EQ(mw::roundMoney(discounts, 2), 0.08);
    EXPECT_EQ(p["lines"][3]["total"], 0.0);
    EXPECT_EQ(p["total"], 0.02);
}

TEST_F(Pricing, CashRoundingAppliesOnlyToSalesPaidWhollyInCash) {
    // With steps of 0.05, 10.02 goes down to 10.00, 10.03 up to 10.05 and 12.34 up to 12.35.
    setting("sales.cash_rounding", "0.05");
    const auto a = stocked("A", 10.02), b = stocked("B", 10.03), c = stocked("C", 12.34);
    struct Case {
        std::int64_t variant;
        Json extra;
        double rounding, due;
    };
    // The flag is accepted as a boolean or as the text "true". Once payments are sent, one card
    // among them is enough to leave the due at 12.34, and with neither payments nor a flag nothing
    // is rounded.
    const Case cases[] = {
        {a, Json{{"cash", true}}, -0.02, 10.0},
        {b, Json{{"cash", "true"}}, 0.02, 10.05},
        {c, Json{{"payments", {cash(5), cash(10)}}}, 0.01, 12.35},
        {c, Json{{"payments", {cash(5), card(10)}}}, 0, 12.34},
        {c, Json{{"payments", {card(20)}}, {"cash", true}}, 0, 12.34},  // sent payments decide, not the flag
        {c, Json::object(), 0, 12.34},
        {c, Json{{"cash", false}}, 0, 12.34},
    };
    for (const Case& k : cases) {
        const Json p = previewOf({line(k.variant, 1)}, k.extra);
        EXPECT_EQ(p["rounding"], k.rounding) << k.extra.dump();
        EXPECT_EQ(p["due"], k.due) << k.extra.dump();
        // The step itself is reported even for a sale that is not rounded.
        EXPECT_EQ(p["cash_rounding"], 0.05);
    }
    // A cash sale is stored with its rounding; the payment covers the rounded amount.
    const Json s = asOwner("POST", "/sales", Json{{"lines", {line(a, 1)}}, {"payments", {cash(10)}}})["data"];
    // The reply keeps the unrounded total and does not mention the rounding, so the -0.02 has to
    // be read from the stored row.
    EXPECT_EQ(s["grand_total"], "10.02");
    EXPECT_FALSE(s.contains("rounding"));
    EXPECT_EQ(mw::Json(db->find("sales", s["id"])["rounding"]).get<double>(), -0.02);
}

// With whole units and a step of 5, a price of 2 is nearer to 0 than to 5. The rounding is
// therefore -2 and nothing is due.
TEST_F(Pricing, ACashDueThatRoundsToNothingIsPaidInCashAllOfItChange) {
    withoutDecimals();
    setting("sales.cash_rounding", "5");
    const auto gum = stocked("Gum", 2);
    const Json p = previewOf({line(gum, 1)}, Json{{"cash", true}});
    EXPECT_EQ(p["rounding"], -2.0);
    EXPECT_EQ(p["due"], 0.0);
    for (const char* handed : {"2", "5", "10"}) {
        const Json s =
            asOwner("POST", "/sales",
                    Json{{"lines", {line(gum, 1)}}, {"payments", {cash(std::stod(handed))}}})["data"];
        // The payment row is kept although it pays 0: its amount is what the shop keeps, and
        // tendered is what was handed over. The size is asserted first because the next lines read
        // the first payment.
        ASSERT_EQ(s["payments"].size(), 1u) << handed;
        EXPECT_EQ(s["payments"][0]["amount"], "0") << handed;
        EXPECT_EQ(s["payments"][0]["tendered"], handed);
    }
    // Above a due that is not 0, a cash payment that would keep nothing is still refused.
    const auto five = stocked("Five", 5);
    // The card already covers the 5, so all of the 2 in cash would be change.
    EXPECT_EQ(
        refusal("POST", "/sales", Json{{"lines", {line(five, 1)}}, {"payments", {card(5), cash(2)}}}, owner)
            .message,
        "Only cash can be paid above the total.");
}

TEST_F(Pricing, PromotionsPickTheBestSingleDiscountPerLine) {
    const auto cat = db->insert("categories", Json{{"tenant_id", tenant}, {"name", "Fruit"}});
    const auto apple = stocked("Apple", 2, Json{{"category_id", cat}});
    const auto pear = stocked("Pear", 3);
    promotion({{"kind", "buy_x_get_y"},
               {"buy_qty", 2},
               {"get_qty", 1},
               {"scope", "product"},
               {"product_id", productOf(apple)}});
    struct Case {
        std::int64_t variant;
        double quantity;
        double discount;
    };
    // Only full groups of three count: 2.5 apples earn nothing, 3 earn one free apple worth 2, and
    // 6 earn two worth 4. The pear is outside the promotion's product.
    const Case bxgy[] = {{apple, 2.5, 0}, {apple, 3, 2}, {apple, 6, 4}, {pear, 3, 0}};
    for (const Case& c : bxgy)
        EXPECT_EQ(previewOf({line(c.variant, c.quantity)})["promotions"], c.discount) << c.quantity;

    // Equal discounts: the earlier promotion stays; a larger later one wins.
    promotion({{"kind", "percent"}, {"value", 50}, {"scope", "category"}, {"category_id", cat}});
    // Half of 6.00 is 3.00, which beats the 2.00 of the free apple. The two are not added up to
    // 5.00.
    EXPECT_EQ(previewOf({line(apple, 3)})["promotions"], 3.0);
    // Bad kinds and counts give nothing; a promotion out of its dates is not applied.
    promotion({{"kind", "mystery"}, {"value", 99}});
    promotion({{"kind", "buy_x_get_y"}, {"buy_qty", 0}, {"get_qty", 5}});
    // The fixture's clock stands at 20 March 2025, so this one begins a day too late to count.
    promotion({{"kind", "percent"}, {"value", 90}, {"starts_on", "2025-03-21"}});
    promotion({{"kind", "percent"}, {"value", 90}, {"is_active", 0}});
    promotion({{"kind", "percent"}, {"value", 90}, {"is_deleted", 1}});
    db->insert("promotions",
               Json{{"tenant_id", otherTenant}, {"name", "Theirs"}, {"kind", "percent"}, {"value", 90}});
    EXPECT_EQ(previewOf({line(pear, 1)})["promotions"], 0.0);

    // A fixed amount larger than the line stops at the line, then at what its own discount leaves.
    promotion({{"kind", "fixed"}, {"value", 5}, {"scope", "product"}, {"product_id", productOf(pear)}});
    // Two pears cost 6.00 and their own discount leaves 4.50, so the promotion of 5 is cut to
    // 4.50. One apple is too few for a free one and gets the 50 percent.
    const Json capped = previewOf({line(pear, 2, Json{{"discount_amount", 1.5}}), line(apple, 1)});
    EXPECT_EQ(capped["promotions"], 5.5);  // 4.50 here, 1.00 off the apple
    EXPECT_EQ(capped["lines"][0]["discount"], 6.0);
    EXPECT_EQ(capped["lines"][0]["total"], 0.0);
}

TEST_F(Pricing, PromotionDatesAreTheShopsLocalDays) {
    const auto v = stocked("Thing", 10);
    // Both ends are included: with the same start and end, the promotion still runs for that one
    // day.
    promotion({{"kind", "percent"}, {"value", 10}, {"starts_on", "2025-03-21"}, {"ends_on", "2025-03-21"}});
    mwtest::ZoneGuard karachi("Asia/Karachi");
    clock.set("2025-03-20 18:59:59");  // 23:59:59 in Karachi
    EXPECT_EQ(previewOf({line(v, 1)})["promotions"], 0.0);
    clock.set("2025-03-20 19:00:00");  // midnight there: the 21st has begun
    // The UTC date is still the 20th at this moment, so a check against UTC days would give 0
    // here.
    EXPECT_EQ(previewOf({line(v, 1)})["promotions"], 1.0);
}

TEST_F(Pricing, PriceOverrideWholesaleAndTaxClasses) {
    // The two users differ only in the right to override prices, so any difference between their
    // previews comes from that right.
    const std::string overrider = userWith(owner, "overrider", Json{"pos.sell", "pos.price_override"});
    const std::string cashier = userWith(owner, "cashier", Json{"pos.sell"});
    openTill(overrider);
    openTill(cashier);
    const auto group = db->insert("modifier_groups", Json{{"tenant_id", tenant}, {"name", "Size"}});
    const auto large =
        db->insert("modifier_options", Json{{"group_id", group}, {"name", "Large"}, {"price_delta", 2}});
    const auto v = stocked("Coffee", 3, Json::object(), Json{{"wholesale_price", 2.5}});
    const auto noWholesale = stocked("Tea", 3, Json::object(), Json{{"wholesale_price", 0}});
    const Json typed = line(v, 1, Json{{"unit_price", 1.25}, {"modifier_ids", {large}}});
    // A price typed by someone with the right is final: the 2 for the modifier is not added to
    // 1.25.
    EXPECT_EQ(preview(Json{{"lines", {typed}}}, overrider)["lines"][0]["unit_price"], 1.25);
    // Without the right the typed price is passed over, not refused, and the line costs 3 + 2 = 5.
    EXPECT_EQ(preview(Json{{"lines", {typed}}}, cashier)["lines"][0]["unit_price"], 5.0);

    // A customer counts as wholesale through the value of this custom field, not through a column
    // of the customers table.
    const auto field = db->insert("custom_fields", Json{{"tenant_id", tenant},
                                                        {"entity", "customer"},
                                                        {"field_key", "customer_type"},
                                                        {"label", "Type"}});
    const auto trade = db->insert("customers", Json{{"tenant_id", tenant}, {"name", "Trade"}});
    const auto walkIn = db->insert("customers", Json{{"tenant_id", tenant}, {"name", "Walk-in"}});
    db->insert("custom_field_values",
               Json{{"field_id", field}, {"entity_id", trade}, {"value", "Wholesale"}});
    db->insert("custom_field_values", Json{{"field_id", field}, {"entity_id", walkIn}, {"value", "Retail"}});
    const Json both = Json::array({line(v, 1), line(noWholesale, 1)});
    const Json forTrade = preview(Json{{"lines", both}, {"customer_id", trade}}, cashier)["lines"];
    EXPECT_EQ(forTrade[0]["unit_price"], 2.5);
    // A wholesale price of 0 means there is none, so the normal 3.00 stays instead of the item
    // being free.
    EXPECT_EQ(forTrade[1]["unit_price"], 3.0);
    EXPECT_EQ(preview(Json{{"lines", both}, {"customer_id", walkIn}}, cashier)["lines"][0]["unit_price"],
              3.0);

    // A class that is gone, or none, falls back to the shop's default rate.
    db->execute("UPDATE tenants SET default_tax_rate = 20 WHERE id = ?", Json::array({tenant}));
    // The deleted class keeps a rate of 5, so using it by mistake would show as 0.50 instead of
    // 2.00.
    db->insert("tax_classes",
               Json{{"tenant_id", tenant}, {"code", "OLD"}, {"name", "Old"}, {"rate", 5}, {"is_deleted", 1}});
    db->insert("tax_classes", Json{{"tenant_id", tenant}, {"code", "LOW"}, {"name", "Low"}, {"rate", 5}});
    const auto old = stocked("Old", 10, Json{{"tax_class", "OLD"}});
    const auto low = stocked("Low", 10, Json{{"tax_class", "LOW"}});
    const auto none = stocked("None", 10, Json{{"tax_class", ""}});
    const Json taxed = previewOf({line(old, 1), line(low, 1), line(none, 1)});
    EXPECT_EQ(taxed["lines"][0]["tax"], 2.0);
    EXPECT_EQ(taxed["lines"][1]["tax"], 0.5);
    EXPECT_EQ(taxed["lines"][2]["tax"], 2.0);
}

TEST_F(Pricing, ServiceChargeIsForDineInOnly) {
    setting("sales.service_percent", "10");
    const auto v = stocked("Meal", 20);
    // The charge is taken after the discount: 10 percent of 20 - 5 is 1.50, and 15 + 1.50 makes
    // 16.50. On the full 20 it would be 2.00.
    for (const auto& [type, charge, total] :
         {std::tuple{"dine_in", 1.5, 16.5}, std::tuple{"takeaway", 0.0, 15.0},
          std::tuple{"retail", 0.0, 15.0}}) {
        const Json p = previewOf({line(v, 1)}, Json{{"order_type", type}, {"discount_total", 5}});
        EXPECT_EQ(p["service_charge"], charge) << type;
        EXPECT_EQ(p["total"], total) << type;
    }
    // A sale that names no order type is not treated as dine-in.
    EXPECT_EQ(previewOf({line(v, 1)})["service_charge"], 0.0);
}

TEST_F(Pricing, FiguresThatStoredSettingsMakeTooLargeAreRefusedBeforeAnyWrite) {
    // Settings stored before their range was checked, or by another program.
    struct Case {
        const char* key;
        const char* value;
        double price;
        Json extra;
        std::string message;
    };
    // Each case breaks the bound at a different figure. The first charge is too large by itself.
    // In the second the charge of 9e11 is within the bound, but with the goods it makes 1.8e12. In
    // the third the total fits, but 9e11 is 0.6 of a step and rounds up to 1.5e12.
    const Case cases[] = {
        {"sales.service_percent", "1e300", 20, Json{{"order_type", "dine_in"}},
         "The service charge must not be greater than 1000000000000."},
        {"sales.service_percent", "100", 9e11, Json{{"order_type", "dine_in"}},
         "The sale total must not be greater than 1000000000000."},
        {"sales.cash_rounding", "1.5e12", 9e11, Json::object(),
         "The amount due must not be greater than 1000000000000."},
    };
    for (const Case& c : cases) {
        // Clears the setting of the case before, which would otherwise still change this case's
        // figures.
        db->execute("DELETE FROM app_settings");
        setting(c.key, c.value);
        const auto v = stocked("Meal", c.price);
        // Paying wholly in cash is what brings the rounding in for the third case. The 20 is far
        // below the larger totals, yet the expected message is about the bound, so the figures are
        // checked before the payment is.
        Json body{{"lines", {line(v, 1)}}, {"payments", {cash(20)}}};
        body.update(c.extra);
        const auto before = counts();
        for (const char* path : {"/sales/preview", "/sales"}) {
            const mw::ApiError e = refusal("POST", path, body, owner);
            EXPECT_EQ(e.status, 422) << c.key << path;
            EXPECT_EQ(e.message, c.message) << c.key << path;
        }
        EXPECT_EQ(counts(), before) << c.key;
    }
}

TEST_F(Pricing, APreviewWritesNothingAndChecksNoPayments) {
    const auto v = stocked("Thing", 10);
    const auto before = counts();
    // One unit by card against a due of 10 would not cover a real sale; the preview still answers
    // with the full due.
    const Json p = previewOf({line(v, 1)}, Json{{"payments", {card(1)}}});
    EXPECT_EQ(p["due"], 10.0);
    EXPECT_EQ(counts(), before);
}

TEST_F(Pricing, ShopsWithoutDecimalsRoundEveryAmountToWholeUnits) {
    withoutDecimals();
    db->execute("UPDATE tenants SET default_tax_rate = 7 WHERE id = ?", Json::array({tenant}));
    const auto v = stocked("Rice", 149.5);
    const Json p = previewOf({line(v, 3)});
    // The unit price is rounded before it is multiplied: 3 x 150 = 450. Rounding the line only
    // afterwards would turn 448.5 into 449.
    EXPECT_EQ(p["lines"][0]["unit_price"], 150.0);
    EXPECT_EQ(p["subtotal"], 450.0);
    EXPECT_EQ(p["tax"], 32.0);  // 31.5 rounds away from zero
    EXPECT_EQ(p["total"], 482.0);
}

// The cash step's arithmetic reads its own text back: in a decimal-comma locale the C library
// read "12.350000" as 12.
TEST(CashRounding, RoundsToTheStepInACommaLocale) {
    mwtest::CommaLocale comma;
    // Without an active comma locale the checks below would pass without testing anything, so the
    // test stops here.
    ASSERT_TRUE(comma.active());
    EXPECT_EQ(mw::roundToCashStep(12.34, 0.05), 12.35);
    EXPECT_EQ(mw::roundToCashStep(10.02, 0.05), 10.0);
    // A value exactly halfway between two steps goes up.
    EXPECT_EQ(mw::roundToCashStep(12.5, 1), 13.0);
}

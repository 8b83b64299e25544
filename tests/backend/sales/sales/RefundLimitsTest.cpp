// What returns may give back: each sold line at most its own quantity over every return of its
// sale, its refunds adding up to its own total and tax, and a sale's refunds to what was paid.
#include "../checkout/SaleEffectsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using mw::Json;

namespace {

// Each test sells something, takes it back through POST /sales/{id}/returns and compares the
// refunds with the sale. A request names a sold line by its id and a quantity, and oneLine(),
// returnBody() and giveBack() build and send it for an index into the sale's lines. Returns are
// stored as sales rows that point to their sale through parent_sale_id, which is how refunded()
// adds them up. Three tests check worked figures, one covers a return stored without line ids, and
// the last draws random carts and checks the limits on each of them.
class RefundLimits : public mwtest::SaleEffectsFixture {
  protected:
    std::string returnsPath(const Json& sale) const { return "/sales/" + sale["id"].dump() + "/returns"; }
    static Json returnBody(const Json& lines) { return Json{{"lines", lines}, {"reason", "wrong size"}}; }
    static Json oneLine(const Json& sale, std::size_t index, double quantity) {
        return Json::array({Json{{"sale_line_id", sale["lines"][index]["id"]}, {"quantity", quantity}}});
    }
    Json giveBack(const Json& sale, std::size_t index, double quantity) {
        return call("POST", returnsPath(sale), returnBody(oneLine(sale, index, quantity)), owner)["data"];
    }
    double num(const std::string& sql, const Json& params = Json::array()) {
        return mw::toDouble(db->scalar(sql, params));
    }
    // SUM over no rows is NULL, so COALESCE makes a sale without returns read as 0.
    double refunded(const Json& sale) {
        return num("SELECT COALESCE(SUM(grand_total), 0) FROM sales WHERE parent_sale_id = ?",
                   Json::array({sale["id"]}));
    }
};

// Both lines hold the same variant at different prices, so a limit kept per variant would let the
// dearer line be returned again on the cheaper one's quantity. With the line discount, 2 x 10 - 4
// = 16 gives 8 per item, and 16 + 30 = 46 is the sale's total.
TEST_F(RefundLimits, ASoldLineIsRefundedOnceWhateverItsSiblingOfTheSameVariantHolds) {
    const auto latte = variant("Latte", 10);
    stock(latte, 1000);
    const auto size = db->insert("modifier_groups", Json{{"tenant_id", tenant}, {"name", "Size"}});
    const auto large =
        db->insert("modifier_options", Json{{"group_id", size}, {"name", "Large"}, {"price_delta", 5}});
    const struct {
        const char* name;
        Json first;    // the dearer line, returned one at a time until it is used up
        double paid;   // the sale's total
        double each;   // what each of its items refunds
        int accepted;  // how many single returns it takes
    } cases[] = {
        {"an option", line(latte, 1, Json{{"modifier_ids", {large}}}), 45, 15, 1},
        {"a typed price", line(latte, 2, Json{{"unit_price", 100}}), 230, 100, 2},
        {"a line discount", line(latte, 2, Json{{"discount_amount", 4}}), 46, 8, 2},
    };
    for (const auto& c : cases) {
        const Json sale = sell(Json::array({c.first, line(latte, 3)}), Json::array({cash(c.paid)}));
        ASSERT_EQ(mw::toDouble(sale["grand_total"]), c.paid) << c.name;
        for (int i = 0; i < c.accepted; ++i)
            EXPECT_EQ(mw::toDouble(giveBack(sale, 0, 1)["grand_total"]), c.each) << c.name;
        const mw::ApiError again = refusal("POST", returnsPath(sale), returnBody(oneLine(sale, 0, 1)), owner);
        EXPECT_EQ(again.status, 422) << c.name;
        EXPECT_EQ(again.message, "Cannot return 1: only 0 of this item can still be returned.") << c.name;
        // The cheaper line still gives back its own three, at its own price.
        EXPECT_EQ(mw::toDouble(giveBack(sale, 1, 3)["grand_total"]), 30) << c.name;
        EXPECT_DOUBLE_EQ(refunded(sale), c.paid) << c.name;
    }
    // All three sales were taken back completely in the same shift, so sales and returns must
    // cancel out to exactly zero.
    const Json summary = call("GET", "/shifts/current", Json::object(), owner)["data"]["summary"];
    EXPECT_EQ(summary["net_sales"], 0.0);
}

// Each return gets the rounded share up to now less what earlier returns had. Net runs 0.67, 1.33,
// 2.00 and tax 0.07, 0.13, 0.20, so the refunds are 0.74, 1.46 - 0.74 = 0.72, and 2.20 - 1.46 =
// 0.74. Rounding each third on its own would pay out 3 x 0.74 = 2.22 for a line of 2.20.
TEST_F(RefundLimits, ALinesSharesAreRoundedOnceForAllItsReturns) {
    db->insert("tax_classes",
               Json{{"tenant_id", tenant}, {"code", "STD"}, {"name", "Standard"}, {"rate", 10}});
    const auto item = variant("Item", 1, Json{{"tax_class", "STD"}});
    stock(item, 100);
    // 3 x 1.00 less 1.00 = 2.00 plus tax 0.20: each third rounds to 0.67 and 0.07 on its own.
    const Json sale =
        sell(Json::array({line(item, 3, Json{{"discount_amount", 1}})}), Json::array({cash(2.2)}));
    ASSERT_EQ(sale["lines"][0]["line_total"], "2.20");
    std::vector<std::string> totals, taxes, discounts;
    for (int i = 0; i < 3; ++i) {
        const Json r = giveBack(sale, 0, 1);
        totals.push_back(r["grand_total"]);
        taxes.push_back(r["tax_total"]);
        discounts.push_back(r["lines"][0]["discount_amount"]);
        EXPECT_EQ(r["subtotal"], "1.00");
    }
    EXPECT_EQ(totals, (std::vector<std::string>{"0.74", "0.72", "0.74"}));
    EXPECT_EQ(taxes, (std::vector<std::string>{"0.07", "0.06", "0.07"}));
    // The discount follows the same running shares: 0.33, 0.67, 1.00, hence 0.34 in the middle.
    EXPECT_EQ(discounts, (std::vector<std::string>{"0.33", "0.34", "0.33"}));
    EXPECT_DOUBLE_EQ(refunded(sale), 2.2);
}

// Two at 5.01 make 10.02, and cash rounding brings the payment down to 10.00. The first single
// return still gives its full 5.01, and the last one is cut to the 4.99 that remains of the money
// paid.
TEST_F(RefundLimits, ARoundedCashSaleRefundsWhatWasPaid) {
    setting("sales.cash_rounding", "0.05");
    const auto item = variant("Item", 5.01);
    stock(item, 100);
    const struct {
        const char* name;
        std::vector<double> steps;
        std::vector<double> refunds;
    } cases[] = {
        {"all at once", {2}, {10.00}},
        {"one by one", {1, 1}, {5.01, 4.99}},
    };
    for (const auto& c : cases) {
        const Json sale = sell(Json::array({line(item, 2)}), Json::array({cash(10)}));
        ASSERT_EQ(sale["grand_total"], "10.02") << c.name;
        ASSERT_DOUBLE_EQ(num("SELECT rounding FROM sales WHERE id = ?", Json::array({sale["id"]})), -0.02);
        std::vector<double> refunds;
        for (double q : c.steps)
            refunds.push_back(mw::toDouble(giveBack(sale, 0, q)["grand_total"]));
        EXPECT_EQ(refunds, c.refunds) << c.name;
        // The highest id is the return just made. There is no tax here, so its subtotal less its
        // discount must equal its total even when the refund was cut to what was paid; otherwise
        // the stored row would not add up.
        const Json last =
            db->selectOne("SELECT subtotal, discount_total, grand_total FROM sales ORDER BY id DESC LIMIT 1");
        EXPECT_DOUBLE_EQ(mw::toDouble(last["subtotal"]) - mw::toDouble(last["discount_total"]),
                         mw::toDouble(last["grand_total"]))
            << c.name;
    }
}

TEST_F(RefundLimits, TheSaleRecordShowsWhatIsLeftAndOlderReturnsCountPerVariant) {
    const auto goods = variant("Goods", 10);
    stock(goods, 100);
    const Json sale = sell(Json::array({line(goods, 2), line(goods, 3)}), Json::array({cash(50)}));
    // A return stored before return lines named their sold line: 3 of the variant.
    const auto old = db->insert("sales", Json{{"tenant_id", tenant},
                                              {"branch_id", branch},
                                              {"cashier_id", idOf("owner")},
                                              {"invoice_number", "INV-OLD-1"},
                                              {"sale_type", "return"},
                                              {"parent_sale_id", sale["id"]},
                                              {"grand_total", 30},
                                              {"sale_date", "2025-03-20 09:00:00"}});
    db->insert("sale_lines", Json{{"sale_id", old},
                                  {"product_variant_id", goods},
                                  {"quantity", 3},
                                  {"unit_price", 10},
                                  {"line_total", 30}});
    // The second line is chosen because the old return already uses up the first. The reply for a
    // return leaves out the two keys that describe sold lines.
    const Json r = giveBack(sale, 1, 1);
    EXPECT_FALSE(r["lines"][0].contains("sale_line_id"));
    EXPECT_FALSE(r["lines"][0].contains("returned_quantity"));

    // The old 3 fill the first line (2) and then 1 of the second; the new return names its line.
    const auto returnedOf = [](const Json& s) {
        std::vector<double> out;
        for (const Json& l : s["lines"])
            out.push_back(l.at("returned_quantity").get<double>());
        return out;
    };
    const Json shown = call("GET", "/sales/" + sale["id"].dump(), Json::object(), owner)["data"];
    EXPECT_EQ(returnedOf(shown), (std::vector<double>{2, 2}));
    const Json listed = call("GET", "/sales", Json::object(), owner)["data"];
    // Three rows exist by now, the sale and its two returns, yet the list holds just the sale.
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(returnedOf(listed[0]), (std::vector<double>{2, 2}));

    // What can still be returned follows from the same split: 2 - 2 = 0 on the first line and 3 -
    // 2 = 1 on the second.
    EXPECT_EQ(refusal("POST", returnsPath(sale), returnBody(oneLine(sale, 0, 1)), owner).message,
              "Cannot return 1: only 0 of this item can still be returned.");
    EXPECT_EQ(refusal("POST", returnsPath(sale), returnBody(oneLine(sale, 1, 2)), owner).message,
              "Cannot return 2: only 1 of this item can still be returned.");
    giveBack(sale, 1, 1);
    const Json after = call("GET", "/sales/" + sale["id"].dump(), Json::object(), owner)["data"];
    EXPECT_EQ(returnedOf(after), (std::vector<double>{2, 3}));
}

// Random carts (prices, quantities with decimals, discounts, taxes, a sale discount, cash
// rounding) taken back in random steps: whatever the order, no sold line gives back more
// than its quantity, total and tax, and no sale more than was paid; a sale taken back whole
// refunds each line's tax exactly and, in all, what was paid for its lines.
TEST_F(RefundLimits, RandomReturnsNeverGiveBackMoreThanWasPaid) {
    setting("sales.cash_rounding", "0.05");
    const char* classes[] = {"ZERO", "LOW", "MID", "HIGH"};
    const double rates[] = {0, 5, 8.25, 20};
    for (int i = 0; i < 4; ++i)
        db->insert(
            "tax_classes",
            Json{{"tenant_id", tenant}, {"code", classes[i]}, {"name", classes[i]}, {"rate", rates[i]}});
    // The fixed seed repeats the same carts on a given standard library, though
    // uniform_int_distribution may draw differently on another. Each pick() moves the sequence on,
    // so adding, removing or reordering one changes the later cases and the counts checked at the
    // end.
    std::mt19937 rng(20250320);
    const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<std::int64_t> goods;
    std::vector<double> prices;
    for (int i = 0; i < 12; ++i) {
        prices.push_back(pick(10, 9999) / 100.0);
        goods.push_back(
            variant("Goods " + std::to_string(i), prices.back(), Json{{"tax_class", classes[i % 4]}}));
        // Far more than 300 carts can sell, so no case fails for lack of stock.
        stock(goods.back(), 1e6);
    }

    int fullReturns = 0, capped = 0;
    for (int n = 0; n < 300; ++n) {
        Json body{{"lines", Json::array()}};
        const int count = pick(1, 4);
        for (int i = 0; i < count; ++i) {
            // Often the same goods twice, so that sibling lines of one variant meet.
            const std::size_t g = static_cast<std::size_t>(pick(0, 5));
            // Two draws in three give a whole quantity from 1 to 6, the rest 0.100 to 4.000 in
            // thousandths.
            const double quantity = pick(0, 2) ? pick(1, 6) : pick(100, 4000) / 1000.0;
            Json extra = Json::object();
            double price = prices[g];
            if (pick(0, 5) == 0) {
                price = pick(10, 500) / 100.0;
                extra["unit_price"] = price;
            }
            const double discount = pick(1, 50) / 100.0;
            // The discount must stay below the line's own amount, so small lines such as 0.1 x
            // 0.10 = 0.01 go without one.
            if (pick(0, 2) == 0 && mw::roundMoney(quantity * price) > discount)
                extra["discount_amount"] = discount;
            body["lines"].push_back(line(goods[g], quantity, extra));
        }
        if (pick(0, 3) == 0) {
            // The preview runs before discount_total is set, so the 1 to 10% is taken from the
            // cart after its line discounts.
            const Json plain = call("POST", "/sales/preview", body, owner)["data"];
            body["discount_total"] = mw::roundMoney(
                (mw::toDouble(plain["subtotal"]) - mw::toDouble(plain["discount"])) * pick(1, 10) / 100.0);
        }
        // Cash is handed over in plenty, as change absorbs the excess. A card is charged the total
        // that the preview gives for the finished cart, so the preview must come after the sale
        // discount is in place.
        const bool byCash = pick(0, 1) == 0;
        const double total = mw::toDouble(call("POST", "/sales/preview", body, owner)["data"]["total"]);
        body["payments"] = Json::array({byCash ? cash(100000) : card(total)});
        const Json sale = call("POST", "/sales", body, owner)["data"];
        const Json row = db->find("sales", sale["id"]);
        // Rounding is stored apart from the total and signed, so what was paid is their sum, as in
        // 10.02 + (-0.02) = 10.00.
        const double due = mw::roundMoney(mw::toDouble(row["grand_total"]) + mw::toDouble(row["rounding"]));
        const std::string label = "case " + std::to_string(n) + ": " + body.dump();

        std::vector<double> left;
        for (const Json& l : sale["lines"])
            left.push_back(mw::toDouble(l["quantity"]));
        const int steps = pick(1, 4);
        const bool whole = pick(0, 1) == 0;
        // There are `steps` random rounds and then one extra round that takes back all that is
        // left, which runs only for sales meant to be returned whole.
        for (int step = 0; step <= steps; ++step) {
            const bool last = step == steps;
            if (last && !whole)
                break;
            Json lines = Json::array();
            std::vector<double> leftBefore;
            for (std::size_t i = 0; i < left.size(); ++i) {
                // Quantities have three decimals, so anything under half a thousandth counts as
                // nothing left. Outside the last round a line is also skipped one time in three.
                if (left[i] < 0.0005 || (!last && pick(0, 2) == 0))
                    continue;
                double q =
                    last || pick(0, 3) == 0 ? left[i] : mw::roundPlaces(3, left[i] * pick(1, 999) / 1000.0);
                // A small share can round to zero: 0.1 x 0.001 = 0.0001 becomes 0.000. A zero
                // quantity is no return, so the whole remainder is taken instead.
                if (q < 0.001)
                    q = left[i];
                // Filled in step with `lines`, so its first entry belongs to the first line
                // requested. Since lines can be skipped, that need not be the first line of the
                // sale.
                leftBefore.push_back(left[i]);
                left[i] = mw::roundPlaces(3, left[i] - q);
                lines.push_back(Json{{"sale_line_id", sale["lines"][i]["id"]}, {"quantity", q}});
            }
            if (lines.empty())
                continue;
            if (pick(0, 4) == 0) {
                // Asking for a little more than is left of a line is refused whole.
                Json over = lines;
                // Only the first line asks for too much, yet the whole request must fail. The
                // unchanged request follows straight after and has to succeed, which it could not
                // if the refused one had used up any quantity.
                over[0]["quantity"] = mw::roundPlaces(3, leftBefore[0] + 0.01);
                ASSERT_EQ(refusal("POST", returnsPath(sale), returnBody(over), owner).status, 422) << label;
            }
            const Json r = call("POST", returnsPath(sale), returnBody(lines), owner)["data"];
            for (const Json& l : r["lines"]) {
                // Shares are differences of rounded amounts and may be cut to what was paid, so a
                // late return could slip below zero if that went wrong.
                ASSERT_GE(mw::toDouble(l["line_total"]), 0) << label;
                ASSERT_GE(mw::toDouble(l["tax_amount"]), 0) << label;
            }
        }

        const double refunds = refunded(sale);
        ASSERT_LE(refunds, due + 1e-9) << label;
        // Random rounds can empty a sale too, so this looks at the quantities left and not at
        // `whole`.
        const bool all = std::all_of(left.begin(), left.end(), [](double q) { return q < 0.0005; });
        double lineTotals = 0;
        for (const Json& l : sale["lines"]) {
            const Json back = db->selectOne(
                "SELECT COALESCE(SUM(quantity), 0) AS q, COALESCE(SUM(line_total), 0) AS total, "
                "COALESCE(SUM(tax_amount), 0) AS tax FROM sale_lines WHERE sale_line_id = ?",
                Json::array({l["id"]}));
            ASSERT_LE(mw::toDouble(back["q"]), mw::toDouble(l["quantity"]) + 0.0005) << label;
            ASSERT_LE(mw::toDouble(back["total"]), mw::toDouble(l["line_total"]) + 1e-9) << label;
            ASSERT_LE(mw::toDouble(back["tax"]), mw::toDouble(l["tax_amount"]) + 1e-9) << label;
            if (all) {
                // Tax has to come back in full even when the refund is cut to a rounded payment,
                // so the cut must not come out of the tax.
                EXPECT_NEAR(mw::toDouble(back["tax"]), mw::toDouble(l["tax_amount"]), 1e-9) << label;
            }
            lineTotals += mw::toDouble(l["line_total"]);
        }
        if (all) {
            ++fullReturns;
            // Rounding down limits the refund to the payment: lines of 10.02 paid with 10.00
            // refund 10.00 and count as capped. Rounding up adds nothing: lines of 10.03 paid with
            // 10.05 refund 10.03.
            const double expected = std::min(mw::roundMoney(lineTotals), due);
            capped += expected < mw::roundMoney(lineTotals);
            EXPECT_NEAR(refunds, expected, 1e-9) << label;
        }
    }
    // The draw reaches both ends: sales taken back whole, some of them cut to a rounded due.
    EXPECT_GT(fullReturns, 50);
    // Without these two counts the test could pass while hardly reaching the full-return and
    // capped branches.
    EXPECT_GT(capped, 5);
}

}  // namespace

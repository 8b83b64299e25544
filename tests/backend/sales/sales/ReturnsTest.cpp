// Taking items of a stored sale back: the refunded share, the stock and batches, and refusals.
#include "../SalesFixture.h"
#include "core/values/Numbers.h"

#include <gtest/gtest.h>

#include <string>

namespace mwtest {
namespace {

// Each test starts from the same stored sale: 2 of tea at 10 each less a discount of 2, paid with
// 18 in cash. Of the 5 seeded, 3 are then left, and the expected figures below are worked out from
// there.
class Returns : public SalesFixture {
  protected:
    void SetUp() override {
        SalesFixture::SetUp();
        // With no tax, the total is just price less discount, 20 - 2 = 18, which the cash payment
        // below has to match.
        db->execute("UPDATE tenants SET default_tax_rate = 0 WHERE id = ?", mw::Json::array({tenant}));
        openTill(owner);
        tea = variant("Tea", 10);
        // The level and the batch are seeded with the same 5, so a return that puts goods back in
        // just one of them shows up.
        db->insert("stock_levels",
                   mw::Json{{"branch_id", branch}, {"product_variant_id", tea}, {"quantity_on_hand", 5}});
        batchId = db->insert("stock_batches", mw::Json{{"branch_id", branch},
                                                       {"product_variant_id", tea},
                                                       {"quantity_received", 5},
                                                       {"quantity_remaining", 5},
                                                       {"received_at", "2025-03-01 09:00:00"}});
        const mw::Json sold = call(
            "POST", "/sales",
            mw::Json{{"lines", {line(tea, 2, mw::Json{{"discount_amount", 2}})}}, {"payments", {cash(18)}}},
            owner)["data"];
        sale = sold["id"].get<std::int64_t>();
        saleLine = sold["lines"][0]["id"].get<std::int64_t>();
    }
    std::string path() const { return "/sales/" + std::to_string(sale) + "/returns"; }
    // A lineId of 0 stands for the line sold in SetUp; another id aims the request at a different
    // line. The reason is fixed, so a case that needs another one builds its own body.
    mw::Json body(double quantity, std::int64_t lineId = 0) const {
        return mw::Json{{"lines", {{{"sale_line_id", lineId ? lineId : saleLine}, {"quantity", quantity}}}},
                        {"reason", "damaged"}};
    }
    // The stock queries name no row, so they rely on there being a single batch and a single
    // level.
    double num(const std::string& sql) { return mw::toDouble(db->scalar(sql)); }

    std::int64_t tea = 0, batchId = 0, sale = 0, saleLine = 0;
};

TEST_F(Returns, PartOfALineRefundsItsShareAndRestocks) {
    ASSERT_DOUBLE_EQ(num("SELECT quantity_remaining FROM stock_batches"), 3);
    const mw::Json r = call("POST", path(), body(1), owner)["data"];
    EXPECT_EQ(r["sale_type"], "return");
    EXPECT_EQ(r["parent_sale_id"], sale);
    EXPECT_EQ(r["return_reason"], "damaged");
    // 1 of the 2 sold is half the line: 10 of the 20 subtotal and 1 of the 2 discount, so 9 is
    // refunded.
    EXPECT_EQ(r["subtotal"], "10.00");
    EXPECT_EQ(r["discount_total"], "1.00");
    EXPECT_EQ(r["grand_total"], "9.00");
    ASSERT_EQ(r["lines"].size(), 1u);
    EXPECT_DOUBLE_EQ(mw::toDouble(r["lines"][0]["line_total"]), 9.0);
    EXPECT_DOUBLE_EQ(num("SELECT quantity_remaining FROM stock_batches"), 4);
    EXPECT_DOUBLE_EQ(num("SELECT quantity_on_hand FROM stock_levels"), 4);
    EXPECT_EQ(num("SELECT COUNT(*) FROM audit_logs WHERE action = 'sale.return'"), 1);

    // What is left of the line: 1.
    const mw::ApiError more = refusal("POST", path(), body(2), owner);
    EXPECT_EQ(more.status, 422);
    EXPECT_EQ(more.message, "Cannot return 2: only 1 of this item can still be returned.");
    // This takes the last one, 2 - 1 - 1 = 0, so even 0.001 is too much afterwards.
    call("POST", path(), body(1), owner);
    EXPECT_EQ(refusal("POST", path(), body(0.001), owner).message,
              "Cannot return 0.001: only 0 of this item can still be returned.");
}

TEST_F(Returns, RefusalsWriteNothing) {
    // This return leaves 1 of the line to give back, and its own id serves below as a sale that is
    // itself a return.
    const mw::Json returned = call("POST", path(), body(1), owner)["data"];
    const auto before = counts();
    const double onHand = num("SELECT quantity_on_hand FROM stock_levels");
    // Each entry alone fits within the 1 that is left, but together they ask for 0.5 + 0.6 = 1.1.
    // Checking entry by entry would let them through.
    const mw::Json twoLines{
        {"lines",
         {{{"sale_line_id", saleLine}, {"quantity", 0.5}}, {{"sale_line_id", saleLine}, {"quantity", 0.6}}}},
        {"reason", "damaged"}};
    const struct {
        std::string path;
        mw::Json body;
        int status;
        std::string message;
    } cases[] = {
        {"/sales/999999/returns", body(1), 404, "No query results for model [App\\Models\\Sale] 999999"},
        {"/sales/" + returned["id"].dump() + "/returns", body(1), 422, "Only a sale can be returned."},
        {path(), body(1, 999999), 422, "That line does not belong to this sale."},
        {path(), twoLines, 422, "Cannot return 1.1: only 1 of this item can still be returned."},
        {path(), mw::Json{{"lines", {{{"sale_line_id", saleLine}, {"quantity", 1}}}}, {"reason", "no"}}, 422,
         ""},
    };
    for (const auto& c : cases) {
        const mw::ApiError e = refusal("POST", c.path, c.body, owner);
        EXPECT_EQ(e.status, c.status) << c.path << " " << c.body.dump();
        // An empty message in the table means that just the status is checked.
        if (!c.message.empty()) {
            EXPECT_EQ(e.message, c.message);
        }
    }
    const std::string clerk = userWith(owner, "clerk", mw::Json::array({"pos.return", "pos.sell"}));
    openTill(clerk);
    // Counted again because adding the clerk and opening a till may store rows of their own; the
    // comparison then covers the two approval refusals alone.
    const auto withTill = counts();
    EXPECT_EQ(refusal("POST", path(), body(1), clerk).code, "approval_required");
    mw::Json wrongPin = body(1);
    wrongPin["approver_pin"] = "999999";
    EXPECT_EQ(refusal("POST", path(), wrongPin, clerk).code, "invalid_pin");
    EXPECT_EQ(counts(), withTill);
    // Compared with the first count, this shows that the refusals in the loop stored no sale
    // either.
    EXPECT_EQ(before.at("sales"), withTill.at("sales"));
    EXPECT_DOUBLE_EQ(num("SELECT quantity_on_hand FROM stock_levels"), onHand);
}

}  // namespace
}  // namespace mwtest

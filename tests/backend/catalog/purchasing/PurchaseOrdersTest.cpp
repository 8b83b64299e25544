/*
 * Drives the purchase order routes as a shop's owner, from placing an order through listing and
 * showing it to receiving goods, and then checks the database rows that result. The tests take
 * order and line ids from the reply to one request and build the next from them. A receipt touches
 * the order's lines, stock levels, batches and the supplier ledger, so refusals are checked by
 * comparing snapshots of whole tables. Order numbers and dates follow the fixed clock, which has
 * to be moved before the request it should affect. The last test skips all this and calls the
 * expiry date conversion directly.
 */
#include "PurchasingFixture.h"

#include "backend/catalog/purchasing/PurchaseOrderController.h"

#include <gtest/gtest.h>

using mw::Json;

class PurchaseOrders : public mwtest::PurchasingFixture {
  protected:
    // The base set-up has to come first, because supplier() and variant() insert through db under
    // the shop's tenant id. Several tests count or select from whole tables, so nothing here may
    // add an order, batch, stock level or ledger row.
    void SetUp() override {
        PurchasingFixture::SetUp();
        acme = supplier("Acme");
        tea = variant("Tea", "T-1");
        mugs = variant("Mugs", "M-1");
    }
    std::int64_t acme = 0, tea = 0, mugs = 0;
};

// Follows the numbers of four orders and compares three views of one order: the reply to placing
// it, its entry in the list and its own page. The reply leaves out the product details on its
// lines; the other two carry them and must match each other exactly.
TEST_F(PurchaseOrders, StoreNumbersTheOrderAndListShowsItsFullForm) {
    const Json first = order(acme, {{tea, 5, 2.5}, {mugs, 2, 0.125}});
    const Json second = order(acme, {{tea, 1, 1}});
    // The clock sits on a whole second, so the first candidate is 0; the second order of the
    // same microsecond takes the next one.
    EXPECT_EQ(first["po_number"], "PO-20250615-00000");
    // Candidates on one day lie 7919 apart here, so the numbers that follow in this test are 2 x
    // 7919 = 15838 and 3 x 7919 = 23757.
    EXPECT_EQ(second["po_number"], "PO-20250615-07919");
    EXPECT_EQ(first["status"], "ordered");
    // 5 x 2.5 + 2 x 0.125 = 12.75. With the cost rounded first it would be 12.5 + 2 x 0.13 =
    // 12.76, so this also shows that the sum uses the cost as given.
    EXPECT_EQ(first["subtotal"], "12.75");
    EXPECT_EQ(first["branch_id"], branch);
    EXPECT_FALSE(first.contains("is_deleted"));
    ASSERT_EQ(first["lines"].size(), 2u);
    EXPECT_EQ(first["lines"][1]["product_variant_id"], mugs);
    // Quantities go out as text with three decimals and money as text with two. The cost 0.125 is
    // exact in binary and lies right on the half, so it shows that a half is rounded up to 0.13.
    EXPECT_EQ(first["lines"][1]["quantity_ordered"], "2.000");
    EXPECT_EQ(first["lines"][1]["quantity_received"], "0.000");
    EXPECT_EQ(first["lines"][1]["unit_cost"], "0.13");
    EXPECT_FALSE(first["lines"][0].contains("product_variant"));
    // The cost is kept as given; only the output rounds it.
    EXPECT_DOUBLE_EQ(
        db->scalar("SELECT unit_cost FROM purchase_order_lines WHERE id = ?", Json::array({lineId(first, 1)}))
            .get<double>(),
        0.125);

    // A whole minute keeps the fraction of the second at 0, so the third order starts again from
    // candidate 0. The later time also makes it the newest in the list.
    clock.advanceSeconds(60);
    const Json third = order(acme, {{mugs, 3, 4}});
    const Json list = asOwner("GET", "/purchase-orders")["data"];
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]["id"], third["id"]);  // newest first
    const Json shown = asOwner("GET", "/purchase-orders/" + idText(first))["data"];
    // The first of three orders comes last, at index 2. Comparing whole objects also catches a
    // field that only one of the two replies has.
    EXPECT_EQ(shown, list[2]);
    EXPECT_EQ(shown["supplier"]["name"], "Acme");
    EXPECT_EQ(shown["lines"][0]["product_variant"]["barcode"], "T-1");
    EXPECT_EQ(shown["lines"][0]["product_variant"]["product"]["name"], "Tea");
    EXPECT_EQ(shown["lines"][1]["product_variant"]["product"]["name"], "Mugs");

    // A minute later the same candidates come round again and are passed over.
    EXPECT_EQ(third["po_number"], "PO-20250615-15838");
    // A deleted order leaves the list but keeps its number taken.
    db->execute("UPDATE purchase_orders SET is_deleted = 1 WHERE id = ?", Json::array({third["id"]}));
    EXPECT_EQ(asOwner("GET", "/purchase-orders")["data"].size(), 2u);
    // If the deleted order gave its number back, 15838 would be handed out again here.
    EXPECT_EQ(order(acme, {{tea, 1, 1}})["po_number"], "PO-20250615-23757");
}

// Receives one order in two deliveries, both on later days than the order, so a date taken from
// the order would show. For the tea, stock goes 3 + 4 + 6 = 13 and the bills are 4 x 2.5 = 10 and
// 6 x 2.5 = 15.
TEST_F(PurchaseOrders, ReceivingInPartsAndInFullBooksStockBatchesAndBills) {
    // The tea has a stock row already, so its receipts must add to it. The mugs have none, so
    // theirs must create one.
    stockLevel(tea, 3, 5);
    const Json po = order(acme, {{tea, 10, 2.5}, {mugs, 4, 0}});
    const std::string number = po["po_number"];

    clock.set("2025-06-16 08:00:00");
    Json got = receive(po, Json::array({Json{{"line_id", lineId(po, 0)},
                                             {"quantity", 4},
                                             {"batch_number", "B1"},
                                             {"expiry_date", "2025-12-31"}}}));
    EXPECT_EQ(got["status"], "partially_received");
    EXPECT_EQ(got["updated_at"], "2025-06-16T08:00:00.000000Z");
    EXPECT_EQ(got["lines"][0]["quantity_received"], "4.000");
    EXPECT_FALSE(got.contains("supplier"));
    EXPECT_EQ(db->scalar("SELECT quantity_on_hand FROM stock_levels WHERE product_variant_id = ?",
                         Json::array({tea})),
              7.0);
    // No filter is needed while a single receipt line has been booked. The same goes for the
    // ledger row below.
    const Json batch = db->selectOne("SELECT * FROM stock_batches");
    EXPECT_EQ(batch["branch_id"], branch);
    EXPECT_EQ(batch["product_variant_id"], tea);
    EXPECT_EQ(batch["supplier_id"], acme);
    EXPECT_EQ(batch["batch_number"], "B1");
    EXPECT_EQ(batch["expiry_date"], "2025-12-31 00:00:00");
    EXPECT_EQ(batch["quantity_received"], 4);
    EXPECT_EQ(batch["quantity_remaining"], 4);
    EXPECT_EQ(batch["unit_cost"], 2.5);
    EXPECT_EQ(batch["received_at"], "2025-06-16 08:00:00");
    const Json bill = db->selectOne("SELECT * FROM supplier_ledger");
    EXPECT_EQ(bill["kind"], "bill");
    EXPECT_EQ(bill["amount"], 10.0);
    EXPECT_EQ(bill["reference"], number);
    EXPECT_EQ(bill["po_id"], po["id"]);
    EXPECT_EQ(bill["entry_date"], "2025-06-16 08:00:00");

    // The rest of the tea and all the mugs: the mugs cost nothing, so they get a batch and a new
    // stock level but no bill.
    clock.set("2025-06-17 09:30:00");
    // One quantity is sent as text and the other as a number; both forms are accepted.
    got = receive(po, Json::array({Json{{"line_id", lineId(po, 0)}, {"quantity", "6"}},
                                   Json{{"line_id", lineId(po, 1)}, {"quantity", 4}}}));
    EXPECT_EQ(got["status"], "received");
    EXPECT_EQ(db->scalar("SELECT quantity_on_hand FROM stock_levels WHERE product_variant_id = ?",
                         Json::array({tea})),
              13.0);
    const Json mugLevel =
        db->selectOne("SELECT * FROM stock_levels WHERE product_variant_id = ?", Json::array({mugs}));
    EXPECT_EQ(mugLevel["branch_id"], branch);
    EXPECT_EQ(mugLevel["quantity_on_hand"], 4);
    // A stock row created by a receipt starts with a reorder level of 0.
    EXPECT_EQ(mugLevel["reorder_level"], 0);
    // Each receipt line makes a batch of its own: two for the tea and one for the mugs. The tea
    // deliveries are not merged, as each batch has its own number, expiry date and remaining
    // quantity.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM stock_batches"), 3);
    EXPECT_EQ(
        db->scalar("SELECT unit_cost FROM stock_batches WHERE product_variant_id = ?", Json::array({mugs})),
        0);
    // Comparing the full list means that a bill of 0 for the mugs would fail here.
    EXPECT_EQ(db->select("SELECT amount FROM supplier_ledger ORDER BY id"),
              Json::parse("[{\"amount\":10.0},{\"amount\":15.0}]"));
    // With no opening balance, payment or credit, the supplier is owed just the two bills.
    EXPECT_DOUBLE_EQ(balanceOf(acme), 25.0);
    // No audit rows for orders.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM audit_logs WHERE action LIKE 'purchase%'"), 0);

    // Nothing is outstanding any more.
    EXPECT_EQ(
        refusedForOwner("POST", "/purchase-orders/" + idText(po) + "/receive",
                        Json{{"lines", Json::array({Json{{"line_id", lineId(po, 1)}, {"quantity", 0.001}}})}})
            .message,
        "Cannot receive more than the 0 units still outstanding on line " + std::to_string(lineId(po, 1)) +
            ".");
}

// Each line has its own case: the tea falls short by less than half a thousandth, the mugs leave a
// floating-point remainder, and the jam leaves a fraction that has to appear in the refusal.
TEST_F(PurchaseOrders, QuantitiesCompareAtThreeDecimals) {
    const Json po = order(acme, {{tea, 10, 1}, {mugs, 0.3, 1}, {variant("Jam", "J-1"), 5, 1}});
    // 9.9996 is 10.000 at three decimals: the line is complete.
    receive(po, Json::array({Json{{"line_id", lineId(po, 0)}, {"quantity", 9.9996}}}));
    // 0.3 - 0.1 is 0.19999999999999998 in floating point; 0.2 is still all that is left.
    receive(po, Json::array({Json{{"line_id", lineId(po, 1)}, {"quantity", 0.1}}}));
    // Leaves 5 - 2.5 = 2.5, which the message below shows without the padding to three decimals
    // used in replies.
    receive(po, Json::array({Json{{"line_id", lineId(po, 2)}, {"quantity", 2.5}}}));
    const auto jam = std::to_string(lineId(po, 2));
    EXPECT_EQ(
        refusedForOwner("POST", "/purchase-orders/" + idText(po) + "/receive",
                        Json{{"lines", Json::array({Json{{"line_id", lineId(po, 2)}, {"quantity", 3}}})}})
            .message,
        "Cannot receive more than the 2.5 units still outstanding on line " + jam + ".");
    // The order counts as received once all its lines are complete, so this also depends on the
    // 9.9996 of 10 tea being taken as complete.
    const Json got = receive(po, Json::array({Json{{"line_id", lineId(po, 1)}, {"quantity", 0.2}},
                                              Json{{"line_id", lineId(po, 2)}, {"quantity", 2.5}}}));
    EXPECT_EQ(got["status"], "received");
}

// Covers both ends of the accepted years, 0001 and 9999. The year 2300 lies past 2262, where a
// signed 64-bit count of nanoseconds from 1970 runs out, so a conversion through such a count
// would garble it.
TEST_F(PurchaseOrders, ExpiryDatesAreStoredAsWrittenAcrossTheCalendar) {
    const std::pair<const char*, const char*> expiries[] = {
        {"2300-01-01 10:00:00", "2300-01-01 10:00:00"},
        {"9999-12-31 23:59:59", "9999-12-31 23:59:59"},
        {"9999-12-31", "9999-12-31 00:00:00"},
        {"0001-01-01T00:00:00Z", "0001-01-01 00:00:00"},
    };
    for (const auto& [written, stored] : expiries) {
        // Each round needs a new order, because receiving 1 of 1 leaves nothing outstanding.
        const Json po = order(acme, {{tea, 1, 2}});
        receive(po,
                Json::array({Json{{"line_id", lineId(po, 0)}, {"quantity", 1}, {"expiry_date", written}}}));
        // Batches pile up over the loop, so the highest id picks the one just made.
        EXPECT_EQ(db->scalar("SELECT expiry_date FROM stock_batches ORDER BY id DESC LIMIT 1"), stored)
            << written;
    }
}

// The cases share one order, which works because a refusal must leave it as it was: 10 tea
// ordered, 4 received, 6 outstanding.
TEST_F(PurchaseOrders, RefusedReceiptsChangeNothing) {
    const Json po = order(acme, {{tea, 10, 2}, {mugs, 4, 1}});
    const Json other = order(acme, {{tea, 1, 1}});
    // Done before the snapshot, so that the tables already hold a batch, a stock level and a bill
    // that a stray update would alter.
    receive(po, Json::array({Json{{"line_id", lineId(po, 0)}, {"quantity", 4}}}));
    const auto tl = lineId(po, 0), ml = lineId(po, 1);
    // The keys of extra are merged last and would replace the id or quantity if they shared a
    // name.
    const auto line = [](std::int64_t id, const Json& quantity, const Json& extra = Json::object()) {
        Json l{{"line_id", id}, {"quantity", quantity}};
        l.update(extra);
        return l;
    };
    struct Case {
        Json lines;
        int status;
        std::string message;
    };
    // The two 404 cases begin with a mug that could be received on its own, so they show that a
    // good entry is not booked when a later one fails. A line of another order gets the same
    // answer as an unknown id. Two of the refused dates lie one day outside the accepted range,
    // after 9999-12-31 and before 0001-01-01. The nan is sent as text because JSON has no such
    // number, though C's strtod would read it as one.
    const Case cases[] = {
        {Json::array({line(tl, 6.5)}), 422,
         "Cannot receive more than the 6 units still outstanding on line " + std::to_string(tl) + "."},
        // The second entry of the same line is checked against what the first one left.
        {Json::array({line(tl, 4), line(tl, 3)}), 422,
         "Cannot receive more than the 2 units still outstanding on line " + std::to_string(tl) + "."},
        {Json::array({line(ml, 1), line(99999, 1)}), 404,
         "No query results for model [App\\Models\\PurchaseOrderLine] 99999"},
        {Json::array({line(ml, 1), line(lineId(other, 0), 1)}), 404,
         "No query results for model [App\\Models\\PurchaseOrderLine] " + std::to_string(lineId(other, 0))},
        {Json::array({line(ml, 1, Json{{"expiry_date", "31/12/2025"}})}), 422,
         "The lines.0.expiry_date field must be a valid date."},
        {Json::array({line(ml, 1, Json{{"expiry_date", "10000-01-01"}})}), 422,
         "The lines.0.expiry_date field must be a valid date."},
        {Json::array({line(ml, 1, Json{{"expiry_date", "0000-12-31 10:00:00"}})}), 422,
         "The lines.0.expiry_date field must be a valid date."},
        {Json::array({line(ml, 0)}), 422, "The lines.0.quantity field must be at least 0.001."},
        {Json::array({line(ml, "nan")}), 422, "The lines.0.quantity field must be a number."},
        {Json::array(), 422, "The lines field is required."},
    };
    // One snapshot serves the whole loop. It is compared after each case, so a failure names the
    // lines that caused it.
    const Json before = snapshot();
    for (const auto& c : cases) {
        const auto e =
            refusedForOwner("POST", "/purchase-orders/" + idText(po) + "/receive", Json{{"lines", c.lines}});
        EXPECT_EQ(e.status, c.status) << c.lines.dump();
        EXPECT_EQ(e.message, c.message) << c.lines.dump();
        EXPECT_EQ(snapshot(), before) << c.lines.dump();
    }
}

// Another shop's supplier or variant named in a new order is refused like one that does not exist,
// while another shop's order answers 403 where an unknown one answers 404.
TEST_F(PurchaseOrders, OrdersNameOnlyTheShopsOwnRows) {
    const auto otherTenant = db->insert("tenants", Json{{"name", "Other Shop"}});
    const auto otherBranch = db->insert("branches", Json{{"tenant_id", otherTenant}, {"name", "Far"}});
    const auto theirSupplier = supplier("Theirs", Json::object(), otherTenant);
    const auto theirVariant = variant("Their tea", "X-1", otherTenant);
    const auto deletedSupplier = supplier("Gone", Json{{"is_deleted", 1}});
    // The query has no tenant filter, so this is whichever user comes first, not necessarily one
    // of the other shop. What makes the order below foreign is its tenant_id.
    const auto theirUser = db->scalar("SELECT id FROM users LIMIT 1");
    const auto theirOrder = db->insert("purchase_orders", Json{{"tenant_id", otherTenant},
                                                               {"branch_id", otherBranch},
                                                               {"supplier_id", theirSupplier},
                                                               {"po_number", "PO-X"},
                                                               {"created_by", theirUser}});
    const Json line = Json{{"product_variant_id", tea}, {"quantity_ordered", 1}, {"unit_cost", 1}};
    struct Case {
        Json body;
        std::string message;
    };
    // The two supplier cases, one id from another shop and one that exists nowhere, give the same
    // text. In the third case a good line comes first, so lines.1 shows that the index counts from
    // 0 and points at the bad line.
    const Case cases[] = {
        {Json{{"supplier_id", theirSupplier}, {"lines", Json::array({line})}},
         "The selected supplier id is invalid."},
        {Json{{"supplier_id", 99999}, {"lines", Json::array({line})}},
         "The selected supplier id is invalid."},
        {Json{{"supplier_id", acme},
              {"lines", Json::array({line, Json{{"product_variant_id", theirVariant},
                                                {"quantity_ordered", 1},
                                                {"unit_cost", 1}}})}},
         "The selected lines.1.product_variant_id is invalid."},
        {Json{{"supplier_id", acme},
              {"lines", Json::array({Json{
                            {"product_variant_id", 99999}, {"quantity_ordered", 1}, {"unit_cost", 1}}})}},
         "The selected lines.0.product_variant_id is invalid."},
        {Json{{"supplier_id", acme},
              {"lines", Json::array({Json{{"product_variant_id", tea}, {"unit_cost", 1}}})}},
         "The lines.0.quantity_ordered field is required."},
    };
    const Json before = snapshot();
    for (const auto& c : cases) {
        const auto e = refusedForOwner("POST", "/purchase-orders", c.body);
        EXPECT_EQ(e.status, 422) << c.body.dump();
        EXPECT_EQ(e.message, c.message) << c.body.dump();
    }
    // This has to stay ahead of the order for the deleted supplier, which succeeds and does write.
    EXPECT_EQ(snapshot(), before);
    // A deleted supplier of the shop is still the shop's: old orders may be repeated.
    EXPECT_EQ(order(deletedSupplier, {{tea, 1, 1}})["supplier_id"], deletedSupplier);

    const auto e = refusedForOwner("GET", "/purchase-orders/" + std::to_string(theirOrder));
    EXPECT_EQ(e.status, 403);
    EXPECT_EQ(e.message, "");
    // No lines are sent, yet the answer is 403 and not the 422 for missing lines, so ownership is
    // settled before the body is checked.
    EXPECT_EQ(refusedForOwner("POST", "/purchase-orders/" + std::to_string(theirOrder) + "/receive").status,
              403);
    EXPECT_EQ(refusedForOwner("GET", "/purchase-orders/99999").message,
              "No query results for model [App\\Models\\PurchaseOrder] 99999");
    // An id that is not a number is looked up as -1 and ends in the ordinary 404.
    EXPECT_EQ(refusedForOwner("POST", "/purchase-orders/abc/receive").message,
              "No query results for model [App\\Models\\PurchaseOrder] -1");
}

// The branch is cleared on the stored user row after the fixture has signed the owner in, so the
// route must go by that row as it stands when the request comes.
TEST_F(PurchaseOrders, UserWithoutBranchIsToldSoInsteadOfADatabaseError) {
    db->execute("UPDATE users SET branch_id = NULL WHERE username = 'owner'");
    const auto e = refusedForOwner(
        "POST", "/purchase-orders",
        Json{{"supplier_id", acme},
             {"lines",
              Json::array({Json{{"product_variant_id", tea}, {"quantity_ordered", 1}, {"unit_cost", 1}}})}});
    EXPECT_EQ(e.status, 422);
    EXPECT_EQ(e.message, "Your user has no branch, so there is nowhere to receive an order.");
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM purchase_orders"), 0);
}

// A plain TEST without shop or database, since the conversion is a static function from one JSON
// value to another.
TEST(ExpiryDates, AreStoredInOneForm) {
    using mw::PurchaseOrderController;
    // An offset is removed to reach UTC: 10:15 at +02:00 becomes 08:15, and 10:15 at -0530 becomes
    // 10:15 + 5:30 = 15:45. Null stays null, and text that cannot be read as a date comes back
    // unchanged instead of raising an error. Single-digit months and days are padded, so that
    // stored values sort correctly as text.
    const std::pair<Json, Json> cases[] = {
        {nullptr, nullptr},
        {"2025-3-7", "2025-03-07 00:00:00"},
        {"2025-03-07", "2025-03-07 00:00:00"},
        // No zone means UTC, whatever the machine's zone is.
        {"2025-03-07 10:15", "2025-03-07 10:15:00"},
        {"2025-03-07T10:15:00", "2025-03-07 10:15:00"},
        {"2025-03-07T10:15:00+02:00", "2025-03-07 08:15:00"},
        {"2025-03-07T10:15:00-0530", "2025-03-07 15:45:00"},
        {"2025-03-07T23:30:00Z", "2025-03-07 23:30:00"},
        // Accepted by the date rule without dashes; kept as text it would never sort as a date.
        {"20250307", "2025-03-07 00:00:00"},
        {"next week", "next week"},
    };
    for (const auto& [given, stored] : cases) {
        EXPECT_EQ(PurchaseOrderController::normaliseExpiryDate(given), stored) << given.dump();
    }
}

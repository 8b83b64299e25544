/*
 * Exercises stock adjustments, low stock and the figures for chosen variants through the API, and
 * calls the batch drawing and quantity text helpers directly. An adjustment changes the stock
 * level of the user's branch and leaves an adjustment row and an audit row; a negative one also
 * draws down batches. Many tests therefore write stock_levels or stock_batches by SQL first, to
 * reach a state the API would not give, then adjust and read the tables back. Refusals are checked
 * together with the row counts, which must not move.
 */
#include "CatalogFixture.h"

#include "backend/catalog/QuantityText.h"
#include "backend/catalog/products/StockBatches.h"
#include "core/values/Numbers.h"

#include <gtest/gtest.h>

using mw::Json;

class StockAdjust : public mwtest::CatalogFixture {
  protected:
    // delta is Json so that a test can send a number or text; both are accepted as quantities.
    Json adjust(std::int64_t variant, const Json& delta, const std::string& reason = "Count") {
        return asOwner("POST", "/stock/adjust",
                       Json{{"product_variant_id", variant}, {"quantity_delta", delta}, {"reason", reason}});
    }
    mw::ApiError refusedAdjust(const Json& body) { return refusedForOwner("POST", "/stock/adjust", body); }
    // Reads branch 1, the one the owner's adjustments land in. The row has to exist for the figure
    // to mean anything, which is why the test that deletes the rows does not use this helper
    // before adjusting.
    double onHand(std::int64_t variant) {
        return mw::toDouble(db->scalar(
            "SELECT quantity_on_hand FROM stock_levels WHERE branch_id = 1 AND product_variant_id = ?",
            Json::array({variant})));
    }
};

TEST_F(StockAdjust, AdjustsWithReasonAndAuditAndRefusesBelowZero) {
    mwtest::FixedClock clock("2024-06-01 08:00:00");
    const auto variant = variantOf(makeProduct("Soap"));
    const Json made = adjust(variant, 3, "Delivery counted");
    // The answer gives the delta as text with three decimals and the times in ISO form with
    // microseconds, whatever form the request used.
    EXPECT_EQ(made, (Json{{"data",
                           {{"id", 1},
                            {"branch_id", 1},
                            {"product_variant_id", variant},
                            {"quantity_delta", "3.000"},
                            {"reason", "Delivery counted"},
                            {"user_id", 1},
                            {"created_at", "2024-06-01T08:00:00.000000Z"},
                            {"updated_at", "2024-06-01T08:00:00.000000Z"}}}}));
    EXPECT_EQ(onHand(variant), 3);
    // meta is stored as JSON text and compared as text, so key order and number form matter: the
    // delta is 3.0 here but "3.000" in the answer.
    const Json audit = db->selectOne("SELECT action, entity_type, entity_id, meta, user_id FROM audit_logs");
    EXPECT_EQ(audit, (Json{{"action", "stock.adjust"},
                           {"entity_type", "product_variant"},
                           {"entity_id", variant},
                           {"meta", "{\"delta\":3.0,\"reason\":\"Delivery counted\"}"},
                           {"user_id", 1}}));

    // 3 - 3.5 would leave -0.5, so the whole adjustment is refused rather than cut down to the 3
    // on hand. The message shows the quantity without trailing zeros.
    auto e =
        refusedAdjust(Json{{"product_variant_id", variant}, {"quantity_delta", -3.5}, {"reason", "Broken"}});
    EXPECT_EQ(e.status, 422);
    EXPECT_EQ(e.message, "Cannot remove that many: only 3 on hand.");
    // Both counts stay at 1, from the delivery above: a refused adjustment leaves neither an
    // adjustment nor an audit row.
    EXPECT_EQ(count("stock_adjustments"), 1);
    EXPECT_EQ(count("audit_logs"), 1);

    // Text works as a delta: 3 - 0.5 = 2.5, so the next attempt to take 2.6 is 0.1 too much.
    adjust(variant, "-0.5");
    e = refusedAdjust(Json{{"product_variant_id", variant}, {"quantity_delta", -2.6}, {"reason", "Broken"}});
    EXPECT_EQ(e.message, "Cannot remove that many: only 2.5 on hand.");
    // Taking exactly what is there leaves 0, also when float noise sits in the sum.
    db->execute("UPDATE stock_levels SET quantity_on_hand = 0.1 + 0.2");
    // 0.1 + 0.2 is 0.30000000000000004 in a double. A strict comparison against a rounded amount
    // could leave a tiny remainder or refuse a full removal, so the result only has to be within
    // 1e-9 of 0.
    adjust(variant, -(0.1 + 0.2));
    EXPECT_NEAR(onHand(variant), 0, 1e-9);
}

TEST_F(StockAdjust, FirstAdjustmentMakesTheStockRowOfTheBranch) {
    const auto variant = variantOf(makeProduct("Rice"));
    // Removes the row that came with the product, leaving a variant the branch has no stock level
    // for.
    db->execute("DELETE FROM stock_levels");
    // A missing row counts as 0 on hand, so taking 1 is refused with the ordinary message instead
    // of a lookup error.
    auto e = refusedAdjust(Json{{"product_variant_id", variant}, {"quantity_delta", -1}, {"reason", "Lost"}});
    EXPECT_EQ(e.message, "Cannot remove that many: only 0 on hand.");
    // Adding 5 creates the row for the user's branch, with a reorder level of 0.
    adjust(variant, 5);
    EXPECT_EQ(db->select("SELECT branch_id, quantity_on_hand, reorder_level FROM stock_levels"),
              (Json{{{"branch_id", 1}, {"quantity_on_hand", 5.0}, {"reorder_level", 0}}}));
}

TEST_F(StockAdjust, BadInputIsRefusedWithItsMessageAndNothingWritten) {
    const auto theirs = otherShop();
    const auto variant = variantOf(makeProduct("Tea"));
    struct Case {
        Json body;
        std::string message;
    };
    // Zero is refused in each spelling, and so is 0.0004, which becomes 0.000 at three decimals
    // and would record an adjustment that changes nothing. "nan" and "inf" need their own cases
    // because common number parsers accept them, and either would spoil the stock sum. Another
    // shop's variant gets the same message as the unknown id 999.
    const Case cases[] = {
        {{{"product_variant_id", variant}, {"quantity_delta", 0}, {"reason", "r"}},
         "The selected quantity delta is invalid."},
        {{{"product_variant_id", variant}, {"quantity_delta", "0"}, {"reason", "r"}},
         "The selected quantity delta is invalid."},
        {{{"product_variant_id", variant}, {"quantity_delta", "0.0"}, {"reason", "r"}},
         "The selected quantity delta is invalid."},
        {{{"product_variant_id", variant}, {"quantity_delta", 0.0004}, {"reason", "r"}},
         "The selected quantity delta is invalid."},
        {{{"product_variant_id", variant}, {"quantity_delta", "abc"}, {"reason", "r"}},
         "The quantity delta field must be a number."},
        {{{"product_variant_id", variant}, {"quantity_delta", "nan"}, {"reason", "r"}},
         "The quantity delta field must be a number."},
        {{{"product_variant_id", variant}, {"quantity_delta", "inf"}, {"reason", "r"}},
         "The quantity delta field must be a number."},
        {{{"product_variant_id", variant}, {"quantity_delta", 1}}, "The reason field is required."},
        {{{"product_variant_id", "x"}, {"quantity_delta", 1}, {"reason", "r"}},
         "The product variant id field must be an integer."},
        {{{"product_variant_id", 999}, {"quantity_delta", 1}, {"reason", "r"}}, "Unknown product."},
        {{{"product_variant_id", theirs.variant}, {"quantity_delta", 1}, {"reason", "r"}},
         "Unknown product."},
    };
    for (const auto& c : cases) {
        const auto e = refusedAdjust(c.body);
        EXPECT_EQ(e.status, 422) << c.body.dump();
        EXPECT_EQ(e.message, c.message) << c.body.dump();
    }
    EXPECT_EQ(count("stock_adjustments"), 0);
    EXPECT_EQ(count("audit_logs"), 0);
    // The variant belongs to this shop and several cases name it, so its level also shows that no
    // delta slipped through.
    EXPECT_EQ(onHand(variant), 0);
}

TEST_F(StockAdjust, UserWithoutBranchGetsAPlainRefusal) {
    const auto variant = variantOf(makeProduct("Salt"));
    const std::string clerk = userWith(owner, "clerk", Json{"catalog.manage"});
    // The permission stays while the branch goes, so the refusals below come from the missing
    // branch and not from access rights.
    db->execute("UPDATE users SET branch_id = NULL WHERE username = 'clerk'");
    const Json up{{"product_variant_id", variant}, {"quantity_delta", 2}, {"reason", "Found"}};
    auto e = refusal("POST", "/stock/adjust", up, clerk);
    EXPECT_EQ(e.status, 422);
    EXPECT_EQ(e.message, "Your user has no branch, so there is no stock to adjust.");
    // Only the sign changes. With no branch the stock on hand counts as 0, and that check answers
    // before the one for the branch, so removing gives a different message from adding.
    Json down = up;
    down["quantity_delta"] = -2;
    EXPECT_EQ(refusal("POST", "/stock/adjust", down, clerk).message,
              "Cannot remove that many: only 0 on hand.");
    EXPECT_EQ(count("stock_adjustments"), 0);
}

TEST_F(StockAdjust, WriteOffDrawsFromTheBatchesThatExpireFirst) {
    const auto variant = variantOf(makeProduct("Milk"));
    // quantity_remaining starts equal to quantity_received, so each batch begins undrawn. expiry
    // is Json because null stands for a batch that does not expire.
    const auto batch = [&](const Json& expiry, const std::string& received, double qty) {
        return db->insert("stock_batches", Json{{"branch_id", 1},
                                                {"product_variant_id", variant},
                                                {"expiry_date", expiry},
                                                {"received_at", received},
                                                {"quantity_received", qty},
                                                {"quantity_remaining", qty}});
    };
    // The insertion order differs from the drawing order on purpose: the batch that goes last is
    // inserted first, and lateReceived comes before early, so drawing by id would fail.
    const auto noExpiry = batch(nullptr, "2024-01-01 00:00:00", 5);
    const auto lateReceived = batch("2024-07-01", "2024-02-01 00:00:00", 2);
    const auto early = batch("2024-07-01", "2024-01-15 00:00:00", 2);
    const auto later = batch("2024-08-01", "2024-01-01 00:00:00", 2);
    // This batch has the earliest expiry and would be drawn first if the deleted flag set below
    // were ignored.
    const auto deleted = batch("2024-06-01", "2024-01-01 00:00:00", 4);
    db->execute("UPDATE stock_batches SET is_deleted = 1 WHERE id = ?", Json::array({deleted}));
    // 5 + 2 + 2 + 2 = 11, the sum of the batches that are not deleted, so level and batches agree
    // at the start.
    db->execute("UPDATE stock_levels SET quantity_on_hand = 11");
    const auto remaining = [&](std::int64_t id) {
        return mw::toDouble(
            db->scalar("SELECT quantity_remaining FROM stock_batches WHERE id = ?", Json::array({id})));
    };

    // Of the 3, early gives its 2 and lateReceived gives 1, leaving 1 there.
    adjust(variant, -3, "Spoiled");  // same expiry: the one received first, then the next
    EXPECT_EQ(remaining(early), 0);
    EXPECT_EQ(remaining(lateReceived), 1);
    EXPECT_EQ(remaining(later), 2);
    EXPECT_EQ(remaining(noExpiry), 5);
    EXPECT_EQ(remaining(deleted), 4);

    // Of the 4, lateReceived gives its last 1, later gives 2 and noExpiry gives 1, which leaves 4
    // of its 5.
    adjust(variant, -4, "Spoiled");  // a batch without expiry goes last
    EXPECT_EQ(remaining(lateReceived), 0);
    EXPECT_EQ(remaining(later), 0);
    EXPECT_EQ(remaining(noExpiry), 4);
    adjust(variant, 2, "Found");  // adding stock leaves the batches alone
    EXPECT_EQ(remaining(noExpiry), 4);
    // 11 - 3 - 4 + 2 = 6, while the batches still hold 4: after stock is found the level may
    // exceed the batches.
    EXPECT_EQ(onHand(variant), 6);

    // More than the batches hold: the rest is carried by the stock level alone.
    db->execute("UPDATE stock_levels SET quantity_on_hand = 10");
    mw::Db& d = *db;
    // Returns the part no batch could cover: noExpiry holds the last 4, so 6.5 - 4 = 2.5 comes
    // back. The draw can change several batches, so it runs inside a transaction that keeps them
    // together.
    EXPECT_DOUBLE_EQ(
        d.transaction([&] { return mw::drawFromBatches(d, 1, variant, "2024-06-02 00:00:00", 6.5); }), 2.5);
    EXPECT_EQ(remaining(noExpiry), 0);
    // A drawn batch carries the time passed in by the caller, not the current time.
    EXPECT_EQ(db->scalar("SELECT updated_at FROM stock_batches WHERE id = ?", Json::array({noExpiry})),
              "2024-06-02 00:00:00");
}

TEST_F(StockAdjust, LowStockListsRowsAtOrUnderTheirLevelInEveryBranch) {
    const auto fresh = variantOf(makeProduct("Fresh"));  // 0 on hand, level 0: low
    // Plenty is well above its level in the first branch, 50 against 5, and under it in the
    // second, 1 against 2. One entry is expected, which shows that each branch's row is judged
    // alone and not their sum of 51.
    const auto plenty = variantOf(makeProduct("Plenty"));
    const auto four = variantOf(makeProduct("Four"));
    db->execute(
        "UPDATE stock_levels SET quantity_on_hand = 50, reorder_level = 5 WHERE product_variant_id = ?",
        Json::array({plenty}));
    // 4 is under 4.0005, and the level is shown as "4.001" because the text has three decimals.
    db->execute(
        "UPDATE stock_levels SET quantity_on_hand = 4, reorder_level = 4.0005 WHERE product_variant_id = ?",
        Json::array({four}));
    const auto branch2 = db->insert("branches", Json{{"tenant_id", 1}, {"name", "Second"}});
    db->insert("stock_levels", Json{{"branch_id", branch2},
                                    {"product_variant_id", plenty},
                                    {"quantity_on_hand", 1},
                                    {"reorder_level", 2}});
    // The other shop gets a stock row too, which must stay out of this shop's list.
    const auto theirs = otherShop();
    db->insert("stock_levels", Json{{"branch_id", theirs.branch}, {"product_variant_id", theirs.variant}});
    (void)fresh;

    // Arrays compare in order, so the sequence is part of the expectation; it is not alphabetical,
    // as Fresh comes before Four.
    EXPECT_EQ(
        asOwner("GET", "/stock/low"),
        (Json{{"data",
               {{{"product_name", "Fresh"}, {"quantity_on_hand", "0.000"}, {"reorder_level", "0.000"}},
                {{"product_name", "Four"}, {"quantity_on_hand", "4.000"}, {"reorder_level", "4.001"}},
                {{"product_name", "Plenty"}, {"quantity_on_hand", "1.000"}, {"reorder_level", "2.000"}}}}}));
}

TEST(StockQuantityText, TrimsZerosAsMessagesShowThem) {
    // Negative zero loses its sign, so no message can say "-0". Float noise disappears:
    // 0.30000000000000004 reads "0.3". At 1e15 the text turns to exponent form, and there the
    // zeros before the exponent are kept.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {3, "3"},
        {2.5, "2.5"},
        {0.001, "0.001"},
        {-4, "-4"},
        {1e15, "1.0000000000000e+15"},
        {123456.789, "123456.789"},
        {0.30000000000000004, "0.3"},
    };
    for (const auto& [x, text] : cases)
        EXPECT_EQ(mw::trimQuantityZeros(x), text) << x;
}

// The few products a sale or a return touched answer the same figures as the whole catalogue:
// the sold variants' products, the ingredients of a sold recipe, never another shop's or a
// deleted product.
TEST_F(StockAdjust, FiguresOfVariantsMatchTheCatalogue) {
    const Json soap = makeProduct("Soap");
    const Json flour = makeProduct("Flour");
    const Json cake = makeProduct("Cake");
    const Json gone = makeProduct("Gone");
    const Json untouched = makeProduct("Untouched");
    adjust(variantOf(soap), 2);
    adjust(variantOf(flour), 7);
    adjust(variantOf(untouched), 1);
    db->execute("UPDATE stock_levels SET reorder_level = 1.5 WHERE product_variant_id = ?",
                Json::array({variantOf(flour)}));
    // A second variant of soap counts in its product's sum, as the catalogue counts it.
    const auto soap2 =
        db->insert("product_variants", Json{{"product_id", soap["id"]}, {"barcode", "SOAP-2"}});
    db->insert("stock_levels",
               Json{{"branch_id", 1}, {"product_variant_id", soap2}, {"quantity_on_hand", 0.1 + 0.2}});
    // Selling a cake uses up flour, so asking for the cake's variant must bring flour's figures as
    // well.
    asOwner("PUT", "/recipes/" + std::to_string(cake["id"].get<int>()),
            Json{{"ingredients", Json::array({Json{{"variant_id", variantOf(flour)}, {"quantity", 0.25}}})}});
    asOwner("DELETE", "/products/" + std::to_string(gone["id"].get<int>()));
    const auto other = otherShop();

    // The catalogue's own answer is the yardstick, kept by product id so that each returned row
    // can be checked against it.
    std::map<std::int64_t, Json> catalogue;
    const Json listed = asOwner("GET", "/products");
    for (const Json& p : listed["data"])
        catalogue[p["id"].get<std::int64_t>()] =
            Json{{"stock_on_hand", p["stock_on_hand"]}, {"reorder_level", p["reorder_level"]}};

    // Flour and Untouched are left out: flour must arrive through the cake's recipe and Untouched
    // must not arrive at all. The deleted product's variant, the other shop's and 999999 are
    // skipped without an error.
    const std::string ids = std::to_string(soap2) + "," + std::to_string(variantOf(cake)) + "," +
                            std::to_string(variantOf(gone)) + "," + std::to_string(other.variant) + ",999999";
    const Json answer = asOwner("GET", "/stock/variants?ids=" + ids)["data"];
    std::vector<std::int64_t> named;
    for (const Json& row : answer) {
        const auto id = row["product_id"].get<std::int64_t>();
        named.push_back(id);
        // at() throws for a product the catalogue does not list, so a stray row fails the test
        // instead of matching an empty entry.
        EXPECT_EQ((Json{{"stock_on_hand", row["stock_on_hand"]}, {"reorder_level", row["reorder_level"]}}),
                  catalogue.at(id))
            << "product " << id;
    }
    // The products come in the order they were created, not as requested, and each appears once.
    EXPECT_EQ(named, (std::vector<std::int64_t>{soap["id"], flour["id"], cake["id"]}));
    // 2 on the first variant and 0.1 + 0.2 on the second give 2.3; this fixed figure guards
    // against both routes being wrong in the same way.
    EXPECT_EQ(catalogue.at(soap["id"])["stock_on_hand"], 2.3);

    // An empty list is a valid question with an empty answer, unlike the empty item in "1,,2"
    // below.
    EXPECT_EQ(asOwner("GET", "/stock/variants?ids=")["data"], Json::array());
    // One bad item refuses the whole list, even after a valid 1. Signs and fractions are refused
    // as well, whereas a well-formed but unknown id is merely skipped.
    for (const std::string bad : {"1,x", "1,,2", "-3", "1.5"}) {
        const auto e = refusedForOwner("GET", "/stock/variants?ids=" + bad);
        EXPECT_EQ(e.status, 422) << bad;
        EXPECT_EQ(e.message, "The ids must be whole numbers.") << bad;
    }
}

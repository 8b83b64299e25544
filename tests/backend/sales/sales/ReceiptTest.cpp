// The receipt reply of a stored sale and the e-invoice QR it carries.
#include "../SalesFixture.h"
#include "backend/sales/sales/SaleReceipt.h"
#include "core/values/Numbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mwtest {
namespace {

// These tests store sales through POST /sales and compare what GET /sales/{id}/receipt answers
// with figures worked out by hand. The fixture sets the shop's tax to zero, gives it an address
// and footer, and opens a till for the owner, so each test only has to add goods, sell them and
// read the receipt. Settings, custom fields and damaged rows go straight into the database around
// those two calls. Two further tests call the QR functions directly, without a shop or a sale.
class Receipt : public SalesFixture {
  protected:
    void SetUp() override {
        SalesFixture::SetUp();
        // With a tax rate of 0 the prices in the tests add up to the totals with nothing on top,
        // and the address and footer give the shop block known text to compare.
        db->execute(
            "UPDATE tenants SET default_tax_rate = 0, address = 'High St 1', receipt_footer = 'Thanks' "
            "WHERE id = ?",
            mw::Json::array({tenant}));
        openTill(owner);
    }

    // A product with plenty of stock at the till's branch.
    std::int64_t item(const std::string& name, double price) {
        const auto v = variant(name, price);
        db->insert("stock_levels",
                   mw::Json{{"branch_id", branch}, {"product_variant_id", v}, {"quantity_on_hand", 100}});
        return v;
    }

    // The label doubles as the field key, so two fields of one entity in a test should have
    // different labels. A 0 in onReceipt marks a field that must stay off the receipt.
    std::int64_t field(const std::string& entity, const std::string& label, int onReceipt, int sortOrder) {
        return db->insert("custom_fields", mw::Json{{"tenant_id", tenant},
                                                    {"entity", entity},
                                                    {"field_key", label},
                                                    {"label", label},
                                                    {"on_receipt", onReceipt},
                                                    {"sort_order", sortOrder}});
    }
    void value(std::int64_t fieldId, std::int64_t entityId, const std::string& text) {
        db->insert("custom_field_values",
                   mw::Json{{"field_id", fieldId}, {"entity_id", entityId}, {"value", text}});
    }
    // An empty token stands for the owner. The sale therefore belongs to the owner's login unless
    // a test passes another one, which matters for the check on who may open a receipt.
    std::int64_t sell(const mw::Json& body, const std::string& token = "") {
        return call("POST", "/sales", body, token.empty() ? owner : token)["data"]["id"].get<std::int64_t>();
    }
    mw::Json receipt(std::int64_t sale, const std::string& token = "") {
        return call("GET", "/sales/" + std::to_string(sale) + "/receipt", mw::Json::object(),
                    token.empty() ? owner : token)["data"];
    }
};

// Collects the keys in the order the object iterates them. The list it is compared with is not
// alphabetical, so the comparison fixes the order of the receipt's keys as well as their presence.
std::vector<std::string> keysOf(const mw::Json& map) {
    std::vector<std::string> keys;
    for (auto it = map.begin(); it != map.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// The sum runs (12.30 + 0.50) x 2 = 25.60, plus 10% service 2.56 = 28.16. Rounded to the nearest
// 0.05 that is 28.15, so rounding is -0.01, and 50 in cash leaves 21.85 change.
TEST_F(Receipt, DineInSaleWithOptionsServiceRoundingChangeAndCustomer) {
    setting("sales.service_percent", "10");
    setting("sales.cash_rounding", "0.05");
    const auto burger = item("Burger", 12.30);
    // Brand is created first but sorts second, so the note "Shelf: B4, Brand: Acme" can only come
    // from sort_order, not from the order of insertion.
    const auto brand = field("product", "Brand", 1, 2);
    const auto shelf = field("product", "Shelf", 1, 1);
    const auto hidden = field("product", "Cost note", 0, 0);
    // Field values hang on the product, while item() returns a variant, hence productOf(). Storing
    // them under the variant's id would attach them to the wrong entity.
    value(brand, productOf(burger), "Acme");
    value(shelf, productOf(burger), "B4");
    value(hidden, productOf(burger), "secret");
    const auto group = db->insert("modifier_groups", mw::Json{{"tenant_id", tenant}, {"name", "Extras"}});
    const auto cheese = db->insert("modifier_options",
                                   mw::Json{{"group_id", group}, {"name", "Cheese"}, {"price_delta", 0.5}});
    const auto buyer = db->insert("customers", mw::Json{{"tenant_id", tenant}, {"name", "Dana"}});
    value(field("customer", "Member no", 1, 0), buyer, "M-7");
    value(field("customer", "Notes", 0, 0), buyer, "not printed");
    // This field is meant for the receipt but holds an empty text. The extras list below has just
    // the member number, so an empty value prints no line at all.
    value(field("customer", "Floor", 1, 1), buyer, "");

    const auto sale = sell(mw::Json{{"order_type", "dine_in"},
                                    {"customer_id", buyer},
                                    {"lines", {line(burger, 2, mw::Json{{"modifier_ids", {cheese}}})}},
                                    {"payments", {cash(50)}}});
    const mw::Json r = receipt(sale);

    EXPECT_EQ(keysOf(r), (std::vector<std::string>{"shop", "extras", "invoice", "type", "reason", "date",
                                                   "cashier", "customer", "lines", "subtotal", "discount",
                                                   "tax", "total", "service_charge", "rounding", "amount_due",
                                                   "payments", "paid", "change"}));
    // The currency symbol is taken from the reply itself, so this comparison fixes the other four
    // values and leaves the symbol open.
    EXPECT_EQ(r["shop"], (mw::Json{{"name", "Corner Shop"},
                                   {"address", "High St 1"},
                                   {"currency_symbol", r["shop"]["currency_symbol"]},
                                   {"header", nullptr},
                                   {"footer", "Thanks"}}));
    EXPECT_EQ(r["extras"], (mw::Json::array({{{"label", "Member no"}, {"value", "M-7"}}})));
    EXPECT_EQ(r["type"], "sale");
    EXPECT_TRUE(r["reason"].is_null());
    EXPECT_EQ(r["date"], "2025-03-20T10:00:00.000000Z");
    EXPECT_EQ(r["customer"], "Dana");
    ASSERT_EQ(r["lines"].size(), 1u);
    EXPECT_EQ(r["lines"][0], (mw::Json{{"name", "Burger"},
                                       {"quantity", 2},
                                       {"unit_price", 12.8},
                                       {"line_total", 25.6},
                                       {"note", "Shelf: B4, Brand: Acme"},
                                       {"modifiers", {{{"name", "Cheese"}}}}}));
    EXPECT_DOUBLE_EQ(r["subtotal"].get<double>(), 25.6);
    EXPECT_EQ(r["discount"], 0);
    EXPECT_DOUBLE_EQ(r["service_charge"].get<double>(), 2.56);
    EXPECT_DOUBLE_EQ(r["total"].get<double>(), 28.16);
    EXPECT_DOUBLE_EQ(r["rounding"].get<double>(), -0.01);
    EXPECT_DOUBLE_EQ(r["amount_due"].get<double>(), 28.15);
    ASSERT_EQ(r["payments"].size(), 1u);
    EXPECT_EQ(r["payments"][0]["method"], "cash");
    // The payment's amount is what it settles of the sale, 28.15, while tendered and the receipt's
    // paid keep the 50 handed over. Change is the difference between the two.
    EXPECT_DOUBLE_EQ(r["payments"][0]["amount"].get<double>(), 28.15);
    EXPECT_EQ(r["payments"][0]["tendered"], 50);
    EXPECT_EQ(r["paid"], 50);
    EXPECT_DOUBLE_EQ(r["change"].get<double>(), 21.85);
}

TEST_F(Receipt, PlainSaleLeavesConditionalKeysOutAndShowsLoyaltyWhenOn) {
    const auto tea = item("Tea", 37.5);
    const auto buyer =
        db->insert("customers", mw::Json{{"tenant_id", tenant}, {"name", "Eli"}, {"loyalty_points", 12}});
    const auto sale =
        sell(mw::Json{{"customer_id", buyer}, {"lines", {line(tea, 1)}}, {"payments", {card(37.5)}}});
    mw::Json r = receipt(sale);
    // These keys are absent, not null, when they do not apply, so a reader of the reply has to
    // test for the key. A card payment's tendered, in contrast, is present and null, and paid then
    // shows the amount.
    for (const char* key :
         {"extras", "tax_number", "qr", "service_charge", "rounding", "amount_due", "loyalty_points"})
        EXPECT_FALSE(r.contains(key)) << key;
    EXPECT_TRUE(r["payments"][0]["tendered"].is_null());
    EXPECT_DOUBLE_EQ(r["paid"].get<double>(), 37.5);
    EXPECT_EQ(r["change"], 0);

    // The same stored sale is read again after the setting changes. The key appears at once, so
    // the receipt follows the settings in force when it is opened, not those at the time of sale.
    setting("loyalty.enabled", "1");
    r = receipt(sale);
    EXPECT_EQ(r["loyalty_points"], mw::toInt(db->scalar("SELECT loyalty_points FROM customers WHERE id = ?",
                                                        mw::Json::array({buyer}))));
}

TEST_F(Receipt, RemovedVariantPrintsAsItemAndDamagedOptionsAreLeftOff) {
    const auto tea = item("Tea", 5);
    const auto sale = sell(mw::Json{{"lines", {line(tea, 1)}}, {"payments", {cash(5)}}});
    // Text that does not parse as JSON must cost the receipt its modifiers key and nothing more;
    // the request still has to succeed.
    db->execute("UPDATE sale_lines SET modifiers = '{broken' WHERE sale_id = ?", mw::Json::array({sale}));
    db->execute("PRAGMA foreign_keys = OFF");
    db->execute("DELETE FROM product_variants WHERE id = ?", mw::Json::array({tea}));
    const mw::Json l = receipt(sale)["lines"][0];
    EXPECT_EQ(l["name"], "Item");
    EXPECT_FALSE(l.contains("modifiers"));
    EXPECT_FALSE(l.contains("note"));
}

TEST_F(Receipt, SaudiShopGetsQrOnlyWithTaxNumber) {
    db->execute("INSERT OR REPLACE INTO shop_profile (tenant_id, country_code) VALUES (?, 'SA')",
                mw::Json::array({tenant}));
    const auto tea = item("Tea", 5);
    const auto sale = sell(mw::Json{{"lines", {line(tea, 1)}}, {"payments", {cash(5)}}});
    EXPECT_FALSE(receipt(sale).contains("qr"));
    EXPECT_FALSE(receipt(sale).contains("tax_number"));

    // The surrounding spaces are deliberate: both the printed number and the one in the QR must be
    // the trimmed text. The sale is untouched, so the setting alone brings both keys in.
    setting("shop.tax_number", "  300000000000003 ");
    const mw::Json r = receipt(sale);
    EXPECT_EQ(r["tax_number"], "300000000000003");
    EXPECT_EQ(r["qr"], mw::eInvoiceQrPayload("Corner Shop", "2025-03-20T10:00:00.000000Z", "300000000000003",
                                             mw::Json(5), mw::Json(0)));
}

TEST_F(Receipt, OnlyOwnReceiptsWithoutReportsView) {
    const auto tea = item("Tea", 5);
    const auto sale = sell(mw::Json{{"lines", {line(tea, 1)}}, {"payments", {cash(5)}}});
    // The owner made the sale, so for this cashier it is somebody else's. Adding reports.view, as
    // the manager has, lifts that limit, but reports.view without pos.sell is turned away earlier
    // with a different message.
    const std::string cashier = userWith(owner, "cashier", mw::Json::array({"pos.sell"}));
    const std::string manager = userWith(owner, "manager", mw::Json::array({"pos.sell", "reports.view"}));
    const mw::ApiError refused = refusal("GET", "/sales/" + std::to_string(sale) + "/receipt", {}, cashier);
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(refused.message, "You can only open your own receipts.");
    EXPECT_EQ(receipt(sale, manager)["invoice"], receipt(sale)["invoice"]);
    const std::string viewer = userWith(owner, "viewer", mw::Json::array({"reports.view"}));
    EXPECT_EQ(refusal("GET", "/sales/" + std::to_string(sale) + "/receipt", {}, viewer).message,
              "Missing permission: pos.sell");

    // The foreign sale carries the owner's own id as cashier, so the 403 must come from the shop
    // it belongs to and not from the own-receipts rule. An id that does not exist gets the
    // not-found message instead.
    const auto foreign = db->insert("sales", mw::Json{{"tenant_id", otherTenant},
                                                      {"branch_id", otherBranch},
                                                      {"cashier_id", idOf("owner")},
                                                      {"invoice_number", "X-1"},
                                                      {"sale_date", "2025-03-20 10:00:00"}});
    EXPECT_EQ(refusal("GET", "/sales/" + std::to_string(foreign) + "/receipt", {}, owner).status, 403);
    EXPECT_EQ(refusal("GET", "/sales/999999/receipt", {}, owner).message,
              "No query results for model [App\\Models\\Sale] 999999");
}

// Amounts may arrive as text or as numbers, and both forms must give the same payload: 5.6 is
// written as 5.60, and 62.105 and "5.599" match "62.11" and "5.60".
TEST(EInvoiceQr, MatchesTheWorkedVector) {
    EXPECT_EQ(
        mw::eInvoiceQrPayload("Corner Shop", "2024-03-05T14:07:09.000000Z", "300000000000003",
                              mw::Json("62.11"), mw::Json(5.6)),
        "AQtDb3JuZXIgU2hvcAIPMzAwMDAwMDAwMDAwMDAzAxsyMDI0LTAzLTA1VDE0OjA3OjA5LjAwMDAwMFoEBTYyLjExBQQ1LjYw");
    // Amounts are rounded before they are written with two decimals.
    EXPECT_EQ(mw::eInvoiceQrPayload("Corner Shop", "2024-03-05T14:07:09.000000Z", "300000000000003",
                                    mw::Json(62.105), mw::Json("5.599")),
              mw::eInvoiceQrPayload("Corner Shop", "2024-03-05T14:07:09.000000Z", "300000000000003",
                                    mw::Json("62.11"), mw::Json("5.60")));
}

// A field is a tag byte, a length byte and the text, so at most 255 bytes of text fit. The 260
// bytes here are two-byte letters, and cutting at 255 would split one, so 254 remain. With
// one-byte letters the full 255 are used, 257 bytes in all.
TEST(EInvoiceQr, LongFieldIsCutAtAWholeCharacter) {
    std::string arabic;
    for (int i = 0; i < 130; ++i)
        arabic += "\xD8\xB3";  // 260 bytes of two-byte letters
    std::vector<std::uint8_t> bytes;
    mw::appendTlvField(bytes, 1, arabic);
    ASSERT_EQ(bytes.size(), 2u + 254u);
    EXPECT_EQ(bytes[1], 254);
    EXPECT_EQ(std::string(bytes.begin() + 2, bytes.end()), arabic.substr(0, 254));

    const std::string ascii(300, 'a');
    // appendTlvField adds to the end of the vector, so without clearing it the second field would
    // follow the first and the index and size checks would read the wrong bytes.
    bytes.clear();
    mw::appendTlvField(bytes, 2, ascii);
    EXPECT_EQ(bytes[1], 255);
    EXPECT_EQ(bytes.size(), 257u);
}

}  // namespace
}  // namespace mwtest

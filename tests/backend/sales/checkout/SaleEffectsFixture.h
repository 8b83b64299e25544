/*
 * Prepares rows for sale tests and reads back what a sale did to them. The helpers that create
 * things insert directly and so skip the routes' own checks, which lets a test start from any
 * state; sell and refusedSale then go through POST /sales as the owner. A test usually sets up its
 * stock, customers and cards, sells or is refused, and compares levels, batches or balances
 * afterwards.
 */
#pragma once
// A shop ready to sell with stock, batches, recipes, serial-tracked products, customers and
// gift cards written straight into the database, and a dump of every table to show that a
// refused sale leaves each one as it was.
#include "../SalesFixture.h"
#include "core/values/Numbers.h"

#include <map>
#include <string>

namespace mwtest {

class SaleEffectsFixture : public SalesFixture {
  protected:
    // The default tax rate is set to 0 so that a total is simply price times quantity and the
    // payments in the tests can be worked out by hand.
    void SetUp() override {
        SalesFixture::SetUp();
        db->execute("UPDATE tenants SET default_tax_rate = 0 WHERE id = ?", mw::Json::array({tenant}));
        openTill(owner);
    }

    // Sets the variant's level in the owner's branch.
    void stock(std::int64_t variantId, double onHand) {
        // A second call for the same variant replaces the level and does not add to it.
        db->execute(
            "INSERT INTO stock_levels (branch_id, product_variant_id, quantity_on_hand) VALUES (?, ?, ?) "
            "ON CONFLICT (branch_id, product_variant_id) DO UPDATE SET quantity_on_hand = "
            "excluded.quantity_on_hand",
            mw::Json::array({branch, variantId, onHand}));
    }
    // Asks by variant alone, which is enough because stock() writes levels for one branch only.
    double onHand(std::int64_t variantId) {
        return mw::toDouble(
            db->scalar("SELECT quantity_on_hand FROM stock_levels WHERE product_variant_id = ?",
                       mw::Json::array({variantId})));
    }
    // Adds a batch without touching the stock level, so a test that needs both calls stock() as
    // well. A null expiry means the batch does not expire, and extra can replace any column, such
    // as the branch or the deleted mark.
    std::int64_t batch(std::int64_t variantId, double remaining, const mw::Json& expiry,
                       const std::string& receivedAt, const mw::Json& extra = mw::Json::object()) {
        mw::Json row{{"branch_id", branch},
                     {"product_variant_id", variantId},
                     {"quantity_received", remaining},
                     {"quantity_remaining", remaining},
                     {"expiry_date", expiry},
                     {"received_at", receivedAt},
                     {"updated_at", receivedAt}};
        row.update(extra);
        return db->insert("stock_batches", row);
    }
    double remaining(std::int64_t batchId) {
        return mw::toDouble(db->scalar("SELECT quantity_remaining FROM stock_batches WHERE id = ?",
                                       mw::Json::array({batchId})));
    }
    // The recipe hangs on the product behind the first variant, while the ingredient is a variant.
    // The quantity is what one sold unit uses up.
    void recipe(std::int64_t productVariant, std::int64_t ingredientVariant, double quantity) {
        db->insert("recipes", mw::Json{{"product_id", productOf(productVariant)},
                                       {"ingredient_variant_id", ingredientVariant},
                                       {"quantity", quantity}});
    }
    // A product whose items carry serial numbers, with the warranty given.
    std::int64_t serialVariant(const std::string& name, double price, int warrantyMonths) {
        const auto v = variant(name, price);
        db->insert(
            "product_extra",
            mw::Json{{"product_id", productOf(v)}, {"track_serial", 1}, {"warranty_months", warrantyMonths}});
        return v;
    }
    std::int64_t customer(const std::string& name, const mw::Json& extra = mw::Json::object()) {
        mw::Json row{{"tenant_id", tenant}, {"name", name}};
        row.update(extra);
        return db->insert("customers", row);
    }
    mw::Json customerRow(std::int64_t id) { return db->find("customers", id); }
    // The card starts with its full amount left and without a row in gift_card_moves, so moves
    // found later come from sales.
    std::int64_t giftCard(const std::string& code, double balance,
                          const mw::Json& extra = mw::Json::object()) {
        mw::Json row{
            {"tenant_id", tenant}, {"code", code}, {"initial_amount", balance}, {"balance", balance}};
        row.update(extra);
        return db->insert("gift_cards", row);
    }

    static mw::Json pay(const std::string& method, double amount,
                        const mw::Json& extra = mw::Json::object()) {
        mw::Json p{{"method", method}, {"amount", amount}};
        p.update(extra);
        return p;
    }
    // A gift card's code travels in the payment's reference field.
    static mw::Json giftCardPayment(const std::string& code, double amount) {
        return pay("gift_card", amount, mw::Json{{"reference", code}});
    }

    mw::Json sell(const mw::Json& lines, const mw::Json& payments,
                  const mw::Json& extra = mw::Json::object()) {
        mw::Json body{{"lines", lines}, {"payments", payments}};
        body.update(extra);
        return call("POST", "/sales", body, owner)["data"];
    }
    // Builds the same body as sell, so a refused sale differs from an accepted one only in what
    // the test passes in.
    mw::ApiError refusedSale(const mw::Json& lines, const mw::Json& payments,
                             const mw::Json& extra = mw::Json::object()) {
        mw::Json body{{"lines", lines}, {"payments", payments}};
        body.update(extra);
        return refusal("POST", "/sales", body, owner);
    }

    // Every row of every table, sqlite_sequence included (an id handed out shows there).
    std::map<std::string, std::string> everyTable() {
        std::map<std::string, std::string> out;
        // The names come from the database itself, so a new table is included in the comparison
        // without a change here.
        for (const mw::Json& t : db->select("SELECT name FROM sqlite_master WHERE type = 'table'")) {
            const std::string name = t["name"].get<std::string>();
            // A table without row ids (the kept sums) is read in the order of its key.
            const bool keyed = db->scalar("SELECT wr FROM pragma_table_list(?) WHERE schema = 'main'",
                                          mw::Json::array({name})) == 1;
            // A fixed row order makes two dumps of the same rows equal as text. Ordering by rowid
            // is an error on a table that has none, hence the two forms of the query. The name is
            // joined into the text because SQL cannot bind a table name as a parameter.
            out[name] =
                db->select("SELECT * FROM \"" + name + "\"" + (keyed ? "" : " ORDER BY rowid")).dump();
        }
        return out;
    }
};

}  // namespace mwtest

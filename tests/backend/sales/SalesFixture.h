#pragma once
// A shop with its owner signed in and the clock fixed, products written straight into the
// database, and the till opened through the API. A second shop exists so that foreign ids do.
#include "core/db/Db.h"
#include "support/ApiFixture.h"

#include <cstdint>
#include <map>
#include <string>

namespace mwtest {

class SalesFixture : public ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        otherTenant = db->insert("tenants", mw::Json{{"name", "Other Shop"}});
        otherBranch = db->insert("branches", mw::Json{{"tenant_id", otherTenant}, {"name", "Elsewhere"}});
    }

    // A product with one variant at the given price; answers the variant's id. `product` and
    // `variant` add or replace columns of the two rows.
    std::int64_t variant(const std::string& name, double price, const mw::Json& product = mw::Json::object(),
                         const mw::Json& variant = mw::Json::object()) {
        mw::Json p{{"tenant_id", tenant}, {"name", name}};
        p.update(product);
        const auto productId = db->insert("products", p);
        mw::Json v{{"product_id", productId}, {"cost_price", 0}, {"sale_price", price}};
        v.update(variant);
        return db->insert("product_variants", v);
    }
    // The same with plenty of it on hand in the shop's branch, for tests about anything but stock.
    std::int64_t stocked(const std::string& name, double price, const mw::Json& product = mw::Json::object(),
                         const mw::Json& variantColumns = mw::Json::object()) {
        const auto id = variant(name, price, product, variantColumns);
        db->insert("stock_levels",
                   mw::Json{{"branch_id", branch}, {"product_variant_id", id}, {"quantity_on_hand", 1e6}});
        return id;
    }
    std::int64_t productOf(std::int64_t variantId) {
        return db
            ->scalar("SELECT product_id FROM product_variants WHERE id = ?", mw::Json::array({variantId}))
            .get<std::int64_t>();
    }

    void setting(const std::string& key, const std::string& value, std::int64_t shop = 0) {
        db->execute("INSERT INTO app_settings (tenant_id, key, value) VALUES (?, ?, ?)",
                    mw::Json::array({shop ? shop : tenant, key, value}));
    }

    mw::Json openTill(const std::string& token, double openingFloat = 0) {
        return call("POST", "/shifts/open", mw::Json{{"opening_float", openingFloat}}, token)["data"];
    }

    static mw::Json line(std::int64_t variantId, double quantity,
                         const mw::Json& extra = mw::Json::object()) {
        mw::Json l{{"product_variant_id", variantId}, {"quantity", quantity}};
        l.update(extra);
        return l;
    }
    static mw::Json cash(double amount) { return mw::Json{{"method", "cash"}, {"amount", amount}}; }
    static mw::Json card(double amount) { return mw::Json{{"method", "card"}, {"amount", amount}}; }

    // Row counts of every table a sale or a till writes.
    std::map<std::string, std::int64_t> counts() {
        std::map<std::string, std::int64_t> out;
        for (const char* t :
             {"sales", "sale_lines", "payments", "audit_logs", "open_tabs", "shifts", "cash_movements"})
            out[t] = db->scalar(std::string("SELECT COUNT(*) FROM ") + t).get<std::int64_t>();
        return out;
    }

    std::int64_t idOf(const std::string& username) {
        return db->scalar("SELECT id FROM users WHERE username = ?", mw::Json::array({username}))
            .get<std::int64_t>();
    }

    FixedClock clock{"2025-03-20 10:00:00"};
    std::int64_t otherTenant = 0, otherBranch = 0;
};

}  // namespace mwtest

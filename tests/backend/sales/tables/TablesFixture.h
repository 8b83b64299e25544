/*
 * Prepares the data shared by the tests of tables and bills, and wraps the calls they repeat. The
 * database ids are set in SetUp; the helpers then post as the owner and return the data part of
 * the reply.
 */
#pragma once
// A shop with its owner signed in, a menu variant written straight into the database, and a
// second shop whose tables and variants are foreign ids.
#include "core/db/Db.h"
#include "support/ApiFixture.h"

#include <cstdint>
#include <string>

namespace mwtest {

class TablesFixture : public ShopFixture {
  protected:
    void SetUp() override {
        // Has to come first: the lines below use the database and the tenant.
        ShopFixture::SetUp();
        variant = variantOf(tenant, "Burger");
        otherTenant = db->insert("tenants", mw::Json{{"name", "Other Shop"}});
        otherVariant = variantOf(otherTenant, "Their burger");
    }

    // Returns the id of the variant, not of the product. The price of 5 is what the pricing tests
    // count on.
    std::int64_t variantOf(std::int64_t shop, const std::string& name) {
        const auto product = db->insert("products", mw::Json{{"tenant_id", shop}, {"name", name}});
        return db->insert("product_variants", mw::Json{{"product_id", product}, {"sale_price", 5}});
    }

    mw::Json makeTable(const std::string& name, const mw::Json& extra = mw::Json::object()) {
        mw::Json body{{"name", name}};
        body.update(extra);
        return asOwner("POST", "/dining-tables", body)["data"];
    }

    mw::Json line(const std::string& name, const mw::Json& quantity, const mw::Json& price,
                  const mw::Json& extra = mw::Json::object()) const {
        mw::Json l{
            {"product_variant_id", variant}, {"name", name}, {"quantity", quantity}, {"unit_price", price}};
        // Keys in extra replace the defaults, so a test can put in another product_variant_id.
        l.update(extra);
        return l;
    }

    mw::Json openTab(const mw::Json& body) { return asOwner("POST", "/tabs", body)["data"]; }
    static std::string tabPath(const mw::Json& tab, const std::string& rest = "") {
        return "/tabs/" + tab["id"].dump() + rest;
    }

    std::int64_t count(const std::string& sql) { return db->scalar(sql).get<std::int64_t>(); }

    std::int64_t variant = 0, otherTenant = 0, otherVariant = 0;
};

}  // namespace mwtest

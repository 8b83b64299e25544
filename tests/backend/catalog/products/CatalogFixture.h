#pragma once
// A shop with its owner signed in, plus a second shop written straight into the database so
// that foreign ids exist.
#include "core/db/Db.h"
#include "support/ApiFixture.h"

#include <string>

namespace mwtest {

class CatalogFixture : public ShopFixture {
  protected:
    // A product made through the API; answers its reply's data.
    mw::Json makeProduct(const std::string& name, const mw::Json& extra = mw::Json::object()) {
        mw::Json body{{"name", name}, {"cost_price", 1}, {"sale_price", 2}};
        body.update(extra);
        return asOwner("POST", "/products", body)["data"];
    }
    std::int64_t variantOf(const mw::Json& product) {
        return product["variants"][0]["id"].get<std::int64_t>();
    }

    struct OtherShop {
        std::int64_t tenant, branch, category, uom, supplier, product, variant;
    };
    OtherShop otherShop(const std::string& barcode = "OTHER-1") {
        OtherShop s{};
        s.tenant = db->insert("tenants", mw::Json{{"name", "Other Shop"}});
        s.branch = db->insert("branches", mw::Json{{"tenant_id", s.tenant}, {"name", "Other Branch"}});
        s.category = db->insert("categories", mw::Json{{"tenant_id", s.tenant}, {"name", "Theirs"}});
        s.uom = db->insert("uoms", mw::Json{{"tenant_id", s.tenant}, {"name", "Their unit"}});
        s.supplier = db->insert("suppliers", mw::Json{{"tenant_id", s.tenant}, {"name", "Their supplier"}});
        s.product = db->insert("products", mw::Json{{"tenant_id", s.tenant}, {"name", "Their product"}});
        s.variant = db->insert("product_variants", mw::Json{{"product_id", s.product}, {"barcode", barcode}});
        return s;
    }

    std::int64_t count(const std::string& table) {
        return db->scalar("SELECT COUNT(*) FROM \"" + table + "\"").get<std::int64_t>();
    }
};

}  // namespace mwtest

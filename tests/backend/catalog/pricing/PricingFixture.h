#pragma once
// A shop with its owner signed in. Products and variants are written straight into the
// database, as are the rows of another shop and the sales that reports read.
#include "core/api/ApiError.h"
#include "core/db/Db.h"
#include "support/ApiFixture.h"

#include <cstdint>
#include <string>

namespace mwtest {

class PricingFixture : public ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        otherTenant = db->insert("tenants", mw::Json{{"name", "Other Shop"}});
    }

    struct Item {
        std::int64_t product, variant;
    };
    // A product with one variant, of this shop unless another tenant is given.
    Item item(const std::string& name, std::int64_t ofTenant = 0,
              const mw::Json& productExtra = mw::Json::object()) {
        mw::Json product{{"tenant_id", ofTenant ? ofTenant : tenant}, {"name", name}};
        product.update(productExtra);
        Item it{};
        it.product = db->insert("products", product);
        it.variant = db->insert("product_variants", mw::Json{{"product_id", it.product}, {"sale_price", 10}});
        return it;
    }

    std::int64_t count(const std::string& sql, const mw::Json& params = mw::Json::array()) {
        return db->scalar(sql, params).get<std::int64_t>();
    }

    std::int64_t otherTenant = 0;
};

}  // namespace mwtest

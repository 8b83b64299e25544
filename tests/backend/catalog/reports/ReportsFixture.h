#pragma once
// A shop with its owner signed in and the clock fixed. The sales, lines and payments that the
// reports read are written straight into the database in the form the till stores them:
// returns are sales rows of type "return" with positive lines and totals.
#include "core/db/Db.h"
#include "support/ApiFixture.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace mwtest {

class ReportsFixture : public ShopFixture {
  protected:
    // The expected figures are those of a shop in UTC; a test of another zone sets its own.
    ZoneGuard utc_{"UTC"};

    void SetUp() override {
        ShopFixture::SetUp();
        otherTenant = db->insert("tenants", mw::Json{{"name", "Other Shop"}});
        otherBranch = db->insert("branches", mw::Json{{"tenant_id", otherTenant}, {"name", "Elsewhere"}});
    }

    // A product with one variant at the given cost; answers the variant's id.
    std::int64_t variant(const std::string& name, double cost, std::int64_t shop = 0,
                         const mw::Json& variantExtra = mw::Json::object()) {
        const auto product =
            db->insert("products", mw::Json{{"tenant_id", shop ? shop : tenant}, {"name", name}});
        mw::Json row{{"product_id", product}, {"cost_price", cost}, {"sale_price", cost * 2}};
        row.update(variantExtra);
        return db->insert("product_variants", row);
    }

    struct Line {
        std::int64_t variant;
        double quantity;
        double lineTotal;  // tax included
        double tax = 0;
    };
    struct Pay {
        std::string method;
        double amount;
    };
    struct Sale {
        std::string at;  // stored UTC time stamp
        std::vector<Line> lines;
        std::vector<Pay> payments = {};
        std::string type = "sale";
        std::int64_t cashier = 0;  // the owner when 0
        double discount = 0;
        int deleted = 0;
        std::int64_t shop = 0;  // this shop when 0
    };
    // The sale's grand total is the sum of its line totals.
    std::int64_t sale(const Sale& s) {
        const bool other = s.shop != 0 && s.shop != tenant;
        double grand = 0, tax = 0;
        for (const auto& l : s.lines) {
            grand += l.lineTotal;
            tax += l.tax;
        }
        const auto id = db->insert("sales", mw::Json{{"tenant_id", other ? s.shop : tenant},
                                                     {"branch_id", other ? otherBranch : branch},
                                                     {"cashier_id", s.cashier ? s.cashier : ownerId},
                                                     {"invoice_number", "INV-" + std::to_string(++invoices_)},
                                                     {"sale_type", s.type},
                                                     {"subtotal", grand - tax},
                                                     {"tax_total", tax},
                                                     {"discount_total", s.discount},
                                                     {"grand_total", grand},
                                                     {"is_deleted", s.deleted},
                                                     {"sale_date", s.at},
                                                     {"created_at", s.at},
                                                     {"updated_at", s.at}});
        for (const auto& l : s.lines) {
            db->insert("sale_lines",
                       mw::Json{{"sale_id", id},
                                {"product_variant_id", l.variant},
                                {"quantity", l.quantity},
                                {"unit_price", l.quantity == 0 ? 0.0 : l.lineTotal / l.quantity},
                                {"tax_amount", l.tax},
                                {"line_total", l.lineTotal}});
        }
        for (const auto& p : s.payments) {
            db->insert(
                "payments",
                mw::Json{{"sale_id", id}, {"method", p.method}, {"amount", p.amount}, {"paid_at", s.at}});
        }
        return id;
    }

    // The user's id by user name.
    std::int64_t idOf(const std::string& username) {
        return db->scalar("SELECT id FROM users WHERE username = ?", mw::Json::array({username}))
            .get<std::int64_t>();
    }

    FixedClock clock{"2025-03-20 10:00:00"};
    std::int64_t otherTenant = 0, otherBranch = 0;

  private:
    int invoices_ = 0;
};

}  // namespace mwtest

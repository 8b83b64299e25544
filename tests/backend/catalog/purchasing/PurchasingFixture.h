/*
 * Gives purchasing tests short calls for setting up rows, placing and receiving orders, and
 * reading back what was written. The ids from supplier() and variant() go into order(), whose
 * reply is then handed to receive() and lineId(). Set-up rows bypass the API, while orders,
 * receipts and balances pass through the routes as the owner.
 */
#pragma once
// A shop with its owner signed in and the clock fixed. Suppliers, products and stock levels are
// written straight into the database, so these tests depend only on the purchasing routes.
#include "core/db/Db.h"
#include "support/ApiFixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mwtest {

class PurchasingFixture : public ShopFixture {
  protected:
    // A shop of 0 stands for the fixture's own tenant. The keys of extra are merged last, so they
    // can add columns or override the tenant and name.
    std::int64_t supplier(const std::string& name, const mw::Json& extra = mw::Json::object(),
                          std::int64_t shop = 0) {
        mw::Json row{{"tenant_id", shop ? shop : tenant}, {"name", name}};
        row.update(extra);
        return db->insert("suppliers", row);
    }
    // A product with one variant; answers the variant's id.
    std::int64_t variant(const std::string& name, const std::string& barcode, std::int64_t shop = 0) {
        // The product goes in first because the variant row needs its id.
        const auto product =
            db->insert("products", mw::Json{{"tenant_id", shop ? shop : tenant}, {"name", name}});
        return db->insert("product_variants", mw::Json{{"product_id", product}, {"barcode", barcode}});
    }
    // Always inserts and never updates, so call it once per variant and branch. An atBranch of 0
    // means the fixture's own branch.
    void stockLevel(std::int64_t variantId, double onHand, double reorderLevel, std::int64_t atBranch = 0) {
        db->insert("stock_levels", mw::Json{{"branch_id", atBranch ? atBranch : branch},
                                            {"product_variant_id", variantId},
                                            {"quantity_on_hand", onHand},
                                            {"reorder_level", reorderLevel}});
    }

    // Tests fill this by position, as in {tea, 5, 2.5}, so the order of the fields matters.
    struct Line {
        std::int64_t variant;
        double quantity;
        double cost;
    };
    mw::Json order(std::int64_t supplierId, const std::vector<Line>& lines) {
        // Starting from an empty array makes an order without lines send [] and not null.
        mw::Json body{{"supplier_id", supplierId}, {"lines", mw::Json::array()}};
        for (const auto& l : lines) {
            body["lines"].push_back(mw::Json{
                {"product_variant_id", l.variant}, {"quantity_ordered", l.quantity}, {"unit_cost", l.cost}});
        }
        return asOwner("POST", "/purchase-orders", body)["data"];
    }
    static std::string idText(const mw::Json& row) { return std::to_string(row["id"].get<std::int64_t>()); }
    // i counts from 0 in the order of the reply's lines and must be below their number.
    static std::int64_t lineId(const mw::Json& order, std::size_t i) {
        return order["lines"][i]["id"].get<std::int64_t>();
    }
    mw::Json receive(const mw::Json& order, const mw::Json& lines) {
        return asOwner("POST", "/purchase-orders/" + idText(order) + "/receive",
                       mw::Json{{"lines", lines}})["data"];
    }

    // Everything a receipt or a payment may write, for checking that a refusal wrote nothing.
    mw::Json snapshot() {
        // The fixed row order makes two snapshots comparable, and selecting all columns also
        // reveals rows changed in place.
        mw::Json all = mw::Json::object();
        for (const char* table : {"purchase_orders", "purchase_order_lines", "stock_batches", "stock_levels",
                                  "supplier_ledger", "supplier_meta", "audit_logs"}) {
            all[table] = db->select(std::string("SELECT * FROM ") + table + " ORDER BY rowid");
        }
        return all;
    }

    double balanceOf(std::int64_t supplierId) {
        return asOwner("GET", "/supplier-accounts/" + std::to_string(supplierId))["data"]["balance"]
            .get<double>();
    }

    // As a member it exists before SetUp runs, so rows made during set-up fall under the fixed
    // time too.
    FixedClock clock{"2025-06-15 10:00:00"};
};

}  // namespace mwtest

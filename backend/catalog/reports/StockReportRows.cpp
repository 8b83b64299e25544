/*
 * Answers the stock report with one joined query over stock levels, variants, products and
 * branches. Each row becomes an object appended to a JSON array, its keys taken from the column
 * aliases, so renaming an alias renames a field of the reply. With no rows the callback never runs
 * and the array stays empty.
 */
#include "backend/catalog/reports/StockReportRows.h"

#include "backend/catalog/products/LowStock.h"
#include "core/db/Db.h"
#include "core/db/DbRow.h"

#include <string>
#include <vector>

namespace mw {

Json StockReportRows::rows(Db& db, std::int64_t tenantId) {
    // Each row is built straight from the statement's columns into the reply's list.
    Json list = Json::array();
    auto& rows = list.get_ref<Json::array_t&>();
    std::vector<std::string> names;
    db.eachRow(
        "SELECT p.name AS product_name, pv.sku AS sku, pv.barcode AS barcode, "
        "l.quantity_on_hand AS quantity_on_hand, l.reorder_level AS reorder_level, " +
            lowStockCondition("l", "p") +
            " AS is_low FROM stock_levels l "
            "JOIN product_variants pv ON pv.id = l.product_variant_id JOIN products p ON p.id = "
            "pv.product_id "
            "JOIN branches b ON b.id = l.branch_id WHERE p.tenant_id = ? AND b.tenant_id = ? ORDER BY p.name",
        Json::array({tenantId, tenantId}), [&](const DbRow& row) {
            // The column names are the same for every row, so they are read only on the first.
            if (names.empty()) {
                for (int i = 0; i < row.size(); ++i)
                    names.emplace_back(row.name(i));
            }
            Json out = Json::object();
            auto& fields = out.get_ref<Json::object_t&>();
            fields.reserve(names.size());
            // Fields are appended without looking for an equal key, so the aliases must stay
            // distinct.
            for (std::size_t i = 0; i < names.size(); ++i)
                fields.emplace_back(names[i], row.value(static_cast<int>(i)));
            rows.push_back(std::move(out));
        });
    return list;
}

}  // namespace mw

/*
 * Totals quantity, line total, amount without tax and cost over the sale lines a condition
 * selects. Lines are streamed into sums per variant first, then names and cost prices are fetched
 * for just those variants, and finally the sums are merged by product name or into one overall
 * figure. Sums stay exact integers while their inputs allow it and otherwise fall back to a
 * compensated real sum.
 */
#include "backend/catalog/SaleLineTotals.h"

#include "backend/catalog/RowStream.h"

#include <cmath>
#include <map>
#include <unordered_map>

namespace mw {

void SaleLineTotals::Sum::addReal(double v) {
    // Kahan-Babuska-Neumaier: the error of each addition is kept and added back at the end.
    const double t = total_ + v;
    // The operand larger in size must come first to recover the lost part. With a total of 1e16,
    // adding 1 leaves t at 1e16 and puts 1 in carry_; adding -1e16 next gives total 0 with the 1
    // still in carry_. Compiler options that reorder floating-point arithmetic would cancel this
    // term.
    carry_ += std::fabs(total_) >= std::fabs(v) ? (total_ - t) + v : (v - t) + total_;
    total_ = t;
}

void SaleLineTotals::Sum::add(std::int64_t v) {
    // On overflow whole_ holds a wrapped value, so integral_ must stay false from then on.
    if (integral_ && __builtin_add_overflow(whole_, v, &whole_))
        integral_ = false;
    // The real sum runs alongside even while the integer one is valid, so it is complete when it
    // has to take over.
    addReal(static_cast<double>(v));
}

void SaleLineTotals::Sum::add(double v) {
    integral_ = false;
    addReal(v);
}

void SaleLineTotals::Sum::add(const Sum& other) {
    // A whole sum is merged as an integer to stay exact. Otherwise total and carry are added
    // separately, so the other sum's correction isn't rounded away.
    if (other.integral_) {
        add(other.whole_);
    } else {
        integral_ = false;
        addReal(other.total_);
        addReal(other.carry_);
    }
}

Json SaleLineTotals::Sum::value() const {
    return integral_ ? Json(whole_) : Json(real());
}

namespace {

struct VariantLines {
    SaleLineTotals::Sum quantity, lineTotal, exTax;
};

struct Variant {
    std::string name;
    bool integralCost = true;
    std::int64_t wholeCost = 0;
    double cost = 0;
};

void addColumn(const RowStream& rows, int column, bool negate, SaleLineTotals::Sum& into) {
    if (rows.isInteger(column)) {
        const std::int64_t v = rows.integer(column);
        if (!negate) {
            into.add(v);
        } else if (v != INT64_MIN) {
            into.add(-v);
        } else {
            // The smallest 64-bit integer has no positive counterpart, so it is negated as a
            // double and the sum turns real.
            into.add(-static_cast<double>(v));
        }
    } else {
        const double v = rows.real(column);
        into.add(negate ? -v : v);
    }
}

// salesWhere becomes part of the SQL and may use the aliases s and sl; its placeholders are filled
// from params in order.
std::unordered_map<std::int64_t, VariantLines> linesByVariant(Db& db, const std::string& salesWhere,
                                                              const Json& params, bool netReturns) {
    std::unordered_map<std::int64_t, VariantLines> out;
    RowStream rows(db,
                   "SELECT sl.product_variant_id, s.sale_type = 'return', sl.quantity, sl.line_total, "
                   "sl.line_total - sl.tax_amount FROM sale_lines sl JOIN sales s ON s.id = sl.sale_id WHERE " +
                       salesWhere,
                   params);
    while (rows.next()) {
        VariantLines& v = out[rows.integer(0)];
        // With netReturns, a stored quantity of 2 on a return counts as -2; without it, as 2.
        const bool negate = netReturns && rows.integer(1) != 0;
        addColumn(rows, 2, negate, v.quantity);
        addColumn(rows, 3, negate, v.lineTotal);
        addColumn(rows, 4, negate, v.exTax);
    }
    return out;
}

// Name and cost price of each variant that has a product, read in one statement.
std::unordered_map<std::int64_t, Variant> variantsOf(Db& db,
                                                     const std::unordered_map<std::int64_t, VariantLines>& lines) {
    std::unordered_map<std::int64_t, Variant> out;
    if (lines.empty())
        return out;
    // Builds a JSON array such as [3,8] that is bound as one parameter, so the number of variants
    // can't run into SQLite's limit on bound values.
    std::string ids = "[";
    for (const auto& entry : lines) {
        if (ids.size() > 1)
            ids += ',';
        ids += std::to_string(entry.first);
    }
    ids += ']';
    RowStream rows(db,
                   "SELECT pv.id, p.name, pv.cost_price FROM product_variants pv "
                   "JOIN products p ON p.id = pv.product_id WHERE pv.id IN (SELECT value FROM json_each(?))",
                   Json::array({ids}));
    out.reserve(lines.size());
    while (rows.next()) {
        Variant& v = out[rows.integer(0)];
        v.name = rows.text(1);
        // SQLite may store an integer in one row and a real in the next, so both readings are kept
        // for addCost to choose from.
        v.integralCost = rows.isInteger(2);
        v.wholeCost = rows.integer(2);
        v.cost = rows.real(2);
    }
    return out;
}

// quantity x cost price, whole while both are whole.
void addCost(const VariantLines& lines, const Variant& variant, SaleLineTotals::Sum& into) {
    std::int64_t product = 0;
    // A quantity of 3 at cost 250 adds the integer 750, while 1.5 at 250 adds 375 as a real. A
    // product too large for 64 bits also takes the real path.
    if (lines.quantity.integral() && variant.integralCost &&
        !__builtin_mul_overflow(lines.quantity.whole(), variant.wholeCost, &product)) {
        into.add(product);
    } else {
        into.add(lines.quantity.real() * variant.cost);
    }
}

void addLines(const VariantLines& lines, const Variant& variant, SaleLineTotals::Figures& into) {
    into.quantity.add(lines.quantity);
    into.lineTotal.add(lines.lineTotal);
    into.exTax.add(lines.exTax);
    addCost(lines, variant, into.cost);
}

}  // namespace

std::vector<SaleLineTotals::Product> SaleLineTotals::byProductName(Db& db, const std::string& salesWhere,
                                                                   const Json& params, bool netReturns) {
    const auto lines = linesByVariant(db, salesWhere, params, netReturns);
    const auto variants = variantsOf(db, lines);
    // By name as SQLite's GROUP BY orders them (byte order).
    std::map<std::string, Figures> byName;
    for (const auto& [id, sums] : lines) {
        const auto it = variants.find(id);
        // Variants without a product are skipped. Those whose products share a name, even as
        // separate products, add into one entry.
        if (it != variants.end())
            addLines(sums, it->second, byName[it->second.name]);
    }
    std::vector<Product> out;
    out.reserve(byName.size());
    for (auto& [name, figures] : byName)
        out.push_back(Product{name, figures});
    return out;
}

SaleLineTotals::Figures SaleLineTotals::overall(Db& db, const std::string& salesWhere, const Json& params,
                                                bool netReturns) {
    const auto lines = linesByVariant(db, salesWhere, params, netReturns);
    const auto variants = variantsOf(db, lines);
    Figures out;
    for (const auto& [id, sums] : lines) {
        const auto it = variants.find(id);
        // The same skip as in byProductName, so both cover the same lines for the same arguments.
        if (it != variants.end())
            addLines(sums, it->second, out);
    }
    return out;
}

}  // namespace mw

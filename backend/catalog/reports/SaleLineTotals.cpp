#include "backend/catalog/reports/SaleLineTotals.h"

#include "backend/catalog/reports/RowStream.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>

namespace mw {

void SaleLineTotals::Sum::addReal(double v) {
    // Kahan-Babuska-Neumaier: the error of each addition is kept and added back at the end.
    const double t = total_ + v;
    carry_ += std::fabs(total_) >= std::fabs(v) ? (total_ - t) + v : (v - t) + total_;
    total_ = t;
}

void SaleLineTotals::Sum::add(std::int64_t v) {
    if (integral_ && __builtin_add_overflow(whole_, v, &whole_))
        integral_ = false;
    addReal(static_cast<double>(v));
}

void SaleLineTotals::Sum::add(double v) {
    integral_ = false;
    addReal(v);
}

void SaleLineTotals::Sum::add(const Sum& other) {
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
    std::int64_t id = 0;
    SaleLineTotals::Sum quantity, lineTotal, exTax;
};

// Kept apart from the sums, which every line touches.
struct VariantInfo {
    bool found = false;  // false when the variant or its product is gone
    std::string name;
    bool integralCost = true;
    std::int64_t wholeCost = 0;
    double cost = 0;
};


// The lines' sums by variant id, in one flat table: a year of lines looks a variant up several
// hundred thousand times, and a node per variant would miss the cache on most of them.
class VariantTable {
  public:
    // The entry of the id, made empty when the id is new.
    VariantLines& at(std::int64_t id) {
        std::size_t at = slotOf(id);
        for (; slots_[at].index != kEmpty; at = next(at)) {
            if (slots_[at].id == id)
                return entries_[slots_[at].index];
        }
        const std::size_t index = entries_.size();
        slots_[at] = Slot{id, static_cast<std::uint32_t>(index)};
        entries_.push_back(VariantLines{});
        entries_.back().id = id;
        if (entries_.size() * 2 > slots_.size())
            grow();
        return entries_[index];
    }
    // The place of the id's entry, or kEmpty.
    std::uint32_t lookup(std::int64_t id) const {
        for (std::size_t at = slotOf(id); slots_[at].index != kEmpty; at = next(at)) {
            if (slots_[at].id == id)
                return slots_[at].index;
        }
        return kEmpty;
    }
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    std::vector<VariantLines>& entries() { return entries_; }
    void reserve(std::size_t n) { entries_.reserve(n); }

  private:
    // The id is kept beside its entry's place, so a probe stays within this small array.
    struct Slot {
        std::int64_t id = 0;
        std::uint32_t index = kEmpty;
    };
    // Fibonacci hashing spreads the consecutive ids of one catalogue over the table.
    std::size_t slotOf(std::int64_t id) const {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(id) * 11400714819323198485ull) >> (64 - bits_));
    }
    std::size_t next(std::size_t at) const { return (at + 1) & (slots_.size() - 1); }
    void grow() {
        ++bits_;
        slots_.assign(std::size_t{1} << bits_, Slot{});
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            std::size_t at = slotOf(entries_[i].id);
            while (slots_[at].index != kEmpty)
                at = next(at);
            slots_[at] = Slot{entries_[i].id, static_cast<std::uint32_t>(i)};
        }
    }

    int bits_ = 12;
    std::vector<Slot> slots_ = std::vector<Slot>(std::size_t{1} << 12);
    std::vector<VariantLines> entries_;
};

struct SoldVariants {
    VariantTable table;
    std::vector<VariantInfo> info;  // by the table's entry
};

void addNumber(const RowStream::Number& n, bool negate, SaleLineTotals::Sum& into) {
    if (!n.isInteger) {
        into.add(negate ? -n.real : n.real);
    } else if (!negate) {
        into.add(n.whole);
    } else if (n.whole != INT64_MIN) {
        into.add(-n.whole);
    } else {
        into.add(-n.real);
    }
}

constexpr std::size_t kBatch = 4096;

// One sale line as read, waiting to be added.
struct Line {
    std::int64_t variant, sale;
    RowStream::Number quantity, lineTotal, exTax;
};

// The lines summed per variant, each with its name and present cost price.
SoldVariants linesByVariant(Db& db, const std::string& salesWhere, const Json& params, bool netReturns) {
    // The returns among the sales, by id: few, and cheaper to look up here than per line in SQL.
    std::unordered_set<std::int64_t> returns;
    if (netReturns) {
        RowStream ids(db, "SELECT s.id FROM sales s WHERE (" + salesWhere + ") AND s.sale_type = 'return'", params);
        while (ids.next())
            returns.insert(ids.integer(0));
    }
    // "IN" rather than a join: with a join the planner may scan every line once per sale when
    // the lines have no index by sale; this form reads each line at most once either way.
    SoldVariants sold;
    VariantTable& table = sold.table;
    table.reserve(1 << 14);
    {
        RowStream rows(db,
                       "SELECT sl.product_variant_id, sl.sale_id, sl.quantity, sl.line_total, "
                       "sl.line_total - sl.tax_amount FROM sale_lines sl "
                       "WHERE sl.sale_id IN (SELECT s.id FROM sales s WHERE " +
                           salesWhere + ")",
                       params);
        // Lines are added a batch at a time: between two steps SQLite's page work pushes the
        // table out of the cache, within a batch it stays there.
        std::vector<Line> batch;
        batch.reserve(kBatch);
        const auto flush = [&] {
            for (const Line& l : batch) {
                VariantLines& v = table.at(l.variant);
                const bool negate = !returns.empty() && returns.count(l.sale) != 0;
                addNumber(l.quantity, negate, v.quantity);
                addNumber(l.lineTotal, negate, v.lineTotal);
                addNumber(l.exTax, negate, v.exTax);
            }
            batch.clear();
        };
        while (rows.next()) {
            batch.push_back(Line{rows.integer(0), rows.integer(1), rows.number(2), rows.number(3), rows.number(4)});
            if (batch.size() == kBatch)
                flush();
        }
        flush();
    }
    sold.info.resize(table.entries().size());
    if (table.entries().empty())
        return sold;
    // Name and cost price of every variant sold, in one statement.
    std::string ids = "[";
    for (const VariantLines& v : table.entries()) {
        if (ids.size() > 1)
            ids += ',';
        ids += std::to_string(v.id);
    }
    ids += ']';
    RowStream rows(db,
                   "SELECT pv.id, p.name, pv.cost_price FROM product_variants pv "
                   "JOIN products p ON p.id = pv.product_id WHERE pv.id IN (SELECT value FROM json_each(?))",
                   Json::array({ids}));
    while (rows.next()) {
        const std::uint32_t at = table.lookup(rows.integer(0));
        if (at == VariantTable::kEmpty)
            continue;
        VariantInfo& v = sold.info[at];
        v.found = true;
        v.name = rows.text(1);
        const RowStream::Number cost = rows.number(2);
        v.integralCost = cost.isInteger;
        v.wholeCost = cost.whole;
        v.cost = cost.real;
    }
    return sold;
}

// quantity x cost price, whole while both are whole.
void addCost(const VariantLines& v, const VariantInfo& info, SaleLineTotals::Sum& into) {
    std::int64_t product = 0;
    if (v.quantity.integral() && info.integralCost &&
        !__builtin_mul_overflow(v.quantity.whole(), info.wholeCost, &product)) {
        into.add(product);
    } else {
        into.add(v.quantity.real() * info.cost);
    }
}

void addLines(const VariantLines& v, const VariantInfo& info, SaleLineTotals::Figures& into) {
    into.quantity.add(v.quantity);
    into.lineTotal.add(v.lineTotal);
    into.exTax.add(v.exTax);
    addCost(v, info, into.cost);
}

}  // namespace

std::vector<SaleLineTotals::Product> SaleLineTotals::byProductName(Db& db, const std::string& salesWhere,
                                                                   const Json& params, bool netReturns) {
    SoldVariants sold = linesByVariant(db, salesWhere, params, netReturns);
    const auto& entries = sold.table.entries();
    std::vector<std::uint32_t> order;
    order.reserve(entries.size());
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        if (sold.info[i].found)
            order.push_back(i);
    }
    // By name as SQLite's GROUP BY orders them (byte order), variants of one name together.
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int c = sold.info[a].name.compare(sold.info[b].name);
        return c < 0 || (c == 0 && entries[a].id < entries[b].id);
    });
    std::vector<Product> out;
    out.reserve(order.size());
    for (const std::uint32_t i : order) {
        if (out.empty() || out.back().name != sold.info[i].name)
            out.push_back(Product{sold.info[i].name, Figures{}});
        addLines(entries[i], sold.info[i], out.back().figures);
    }
    return out;
}

SaleLineTotals::Figures SaleLineTotals::overall(Db& db, const std::string& salesWhere, const Json& params,
                                                bool netReturns) {
    SoldVariants sold = linesByVariant(db, salesWhere, params, netReturns);
    const auto& entries = sold.table.entries();
    Figures out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (sold.info[i].found)
            addLines(entries[i], sold.info[i], out);
    }
    return out;
}

}  // namespace mw

#include "backend/catalog/reports/SaleLineTotals.h"

#include "backend/catalog/reports/RowStream.h"
#include "backend/catalog/reports/VariantCatalog.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace mw {

namespace {

constexpr double kExactWhole = 9007199254740992.0;  // 2^53: every whole number up to it is a real
constexpr std::int64_t kExactWholeInt = std::int64_t{1} << 53;

}  // namespace

void SaleLineTotals::Sum::addPart(double x) {
    // Shewchuk's exact addition: the parts stay non-overlapping and hold the sum without error.
    // (The parts are reached through one pointer and resized once: a year's report adds
    // several hundred thousand of them.)
    double* parts = parts_.begin();
    const std::size_t n = parts_.size();
    std::size_t kept = 0;
    for (std::size_t j = 0; j < n; ++j) {
        double y = parts[j];
        if (std::fabs(x) < std::fabs(y))
            std::swap(x, y);
        const double hi = x + y;
        const double lo = y - (hi - x);
        if (lo != 0.0)
            parts[kept++] = lo;
        x = hi;
    }
    if (kept < n) {
        parts[kept] = x;
        parts_.resize(kept + 1);
    } else {
        parts_.push_back(x);
    }
}

void SaleLineTotals::Sum::add(std::int64_t v) {
    whole_ += v;
    if (static_cast<double>(v) > kExactWhole || static_cast<double>(v) < -kExactWhole)
        ++wide_;
    addPart(static_cast<double>(v));
}

void SaleLineTotals::Sum::subtract(std::int64_t v) {
    whole_ -= v;
    if (static_cast<double>(v) > kExactWhole || static_cast<double>(v) < -kExactWhole)
        ++wide_;
    addPart(-static_cast<double>(v));
}

void SaleLineTotals::Sum::add(double v) {
    ++reals_;
    addPart(v);
}

void SaleLineTotals::Sum::add(const RowStream::Number& n, bool negate) {
    if (!n.isInteger)
        add(negate ? -n.real : n.real);
    else if (!negate)
        add(n.whole);
    else
        subtract(n.whole);
}

void SaleLineTotals::Sum::add(const Sum& other) {
    whole_ += other.whole_;
    reals_ += other.reals_;
    wide_ += other.wide_;
    for (const double p : other.parts_)
        addPart(p);
}

void SaleLineTotals::Sum::subtract(const Sum& other) {
    whole_ -= other.whole_;
    reals_ += other.reals_;
    wide_ += other.wide_;
    for (const double p : other.parts_)
        addPart(-p);
}

void SaleLineTotals::Sum::remove(const Sum& other, bool negated) {
    whole_ += negated ? other.whole_ : -other.whole_;
    reals_ -= other.reals_;
    wide_ -= other.wide_;
    for (const double p : other.parts_)
        addPart(negated ? p : -p);
}

bool SaleLineTotals::Sum::integral() const {
    return reals_ == 0 && whole_ >= INT64_MIN && whole_ <= INT64_MAX;
}

double SaleLineTotals::Sum::real() const {
    // The exact sum rounded once, to the nearest real, ties to even (as Python's fsum rounds).
    std::size_t n = parts_.size();
    if (n == 0)
        return 0.0;
    double hi = parts_[--n];
    double lo = 0.0;
    while (n > 0) {
        const double x = hi;
        const double y = parts_[--n];
        hi = x + y;
        lo = y - (hi - x);
        if (lo != 0.0)
            break;
    }
    if (n > 0 && ((lo < 0.0 && parts_[n - 1] < 0.0) || (lo > 0.0 && parts_[n - 1] > 0.0))) {
        const double y = lo * 2.0;
        const double x = hi + y;
        if (y == x - hi)
            hi = x;
    }
    return hi + 0.0;  // never "-0"
}

Json SaleLineTotals::Sum::value() const {
    return integral() ? Json(whole()) : Json(real());
}

bool SaleLineTotals::Sum::sameAs(const Sum& other) const {
    if (reals_ != other.reals_ || wide_ != other.wide_ || whole_ != other.whole_)
        return false;
    Sum difference = *this;
    difference.subtract(other);
    for (const double p : difference.parts_) {
        if (p != 0.0)
            return false;
    }
    return true;
}

namespace {

void writeVarint(std::string& out, unsigned __int128 v) {
    while (v >= 0x80) {
        out += static_cast<char>(static_cast<unsigned char>(v) | 0x80);
        v >>= 7;
    }
    out += static_cast<char>(static_cast<unsigned char>(v));
}

bool readVarint(const unsigned char*& at, const unsigned char* end, unsigned __int128& v) {
    v = 0;
    for (int shift = 0; shift < 128; shift += 7) {
        if (at == end)
            return false;
        const unsigned char b = *at++;
        v |= static_cast<unsigned __int128>(b & 0x7F) << shift;
        if (!(b & 0x80))
            return true;
    }
    return false;
}

// Flags of a stored sum.
constexpr unsigned char kReals = 1, kWide = 2, kParts = 4;

void writeSigned(std::string& out, __int128 v) {
    // Zigzag, so that small negative numbers stay short.
    const auto u = static_cast<unsigned __int128>(v);
    writeVarint(out, v < 0 ? ~(u << 1) : (u << 1));
}

bool readSigned(const unsigned char*& at, const unsigned char* end, __int128& v) {
    unsigned __int128 u = 0;
    if (!readVarint(at, end, u))
        return false;
    v = (u & 1) ? static_cast<__int128>(~(u >> 1)) : static_cast<__int128>(u >> 1);
    return true;
}

}  // namespace

void SaleLineTotals::Sum::write(std::string& out) const {
    // A sum of whole terms that are all exact reals needs no parts: its whole number is its
    // exact value. Anything else keeps its parts.
    const bool parts = reals_ != 0 || wide_ != 0;
    out += static_cast<char>((reals_ != 0 ? kReals : 0) | (wide_ != 0 ? kWide : 0) | (parts ? kParts : 0));
    writeSigned(out, whole_);
    if (reals_ != 0)
        writeSigned(out, reals_);
    if (wide_ != 0)
        writeSigned(out, wide_);
    if (parts) {
        writeVarint(out, parts_.size());
        for (const double p : parts_) {
            char bytes[sizeof p];
            std::memcpy(bytes, &p, sizeof p);
            out.append(bytes, sizeof p);
        }
    }
}

bool SaleLineTotals::Sum::read(const unsigned char*& at, const unsigned char* end) {
    whole_ = 0;
    reals_ = wide_ = 0;
    parts_.clear();
    if (at == end)
        return false;
    const unsigned char flags = *at++;
    __int128 count = 0;
    if (!readSigned(at, end, whole_))
        return false;
    if (flags & kReals) {
        if (!readSigned(at, end, count) || count > INT64_MAX || count < INT64_MIN)
            return false;
        reals_ = static_cast<std::int64_t>(count);
    }
    if (flags & kWide) {
        if (!readSigned(at, end, count) || count > INT64_MAX || count < INT64_MIN)
            return false;
        wide_ = static_cast<std::int64_t>(count);
    }
    if (flags & kParts) {
        unsigned __int128 n = 0;
        if (!readVarint(at, end, n) || n > static_cast<unsigned __int128>(end - at) / sizeof(double))
            return false;
        parts_.resize(static_cast<std::size_t>(n));
        for (double& p : parts_) {
            std::memcpy(&p, at, sizeof p);
            at += sizeof p;
        }
    } else if (reals_ != 0 || wide_ != 0) {
        return false;
    } else if (whole_ != 0 && whole_ <= kExactWholeInt && whole_ >= -kExactWholeInt) {
        // A real holds it exactly (nearly every sum): one part, without wide arithmetic.
        parts_.push_back(static_cast<double>(static_cast<std::int64_t>(whole_)));
    } else if (whole_ != 0) {
        // The whole number as parts: two reals hold any sum a 64-bit count of them can reach.
        const double hi = static_cast<double>(whole_);
        const double lo = static_cast<double>(whole_ - static_cast<__int128>(hi));
        if (lo != 0.0)
            parts_.push_back(lo);
        parts_.push_back(hi);
    }
    return true;
}

void SaleLineTotals::writeKept(const Kept& kept, int sums, std::string& out) {
    writeVarint(out, static_cast<unsigned __int128>(static_cast<std::uint64_t>(kept.count)));
    for (int i = 0; i < sums; ++i)
        kept.sums[i].write(out);
}

bool SaleLineTotals::readKept(const unsigned char* at, std::size_t size, int sums, Kept& into) {
    const unsigned char* end = at + size;
    unsigned __int128 count = 0;
    if (!at || !readVarint(at, end, count) || count > static_cast<unsigned __int128>(INT64_MAX))
        return false;
    into.count = static_cast<std::int64_t>(count);
    for (int i = 0; i < sums; ++i) {
        if (!into.sums[i].read(at, end))
            return false;
    }
    return at == end;
}

// Kept out of an unnamed namespace: Lines::Table holds them.
namespace linetotals {

struct VariantLines {
    std::int64_t id = 0;
    std::int64_t lines = 0;  // none left when kept sums taken out leave none
    SaleLineTotals::Sum quantity, lineTotal, exTax;
};

// The lines' sums by variant id, in one flat table: a year of lines looks a variant up several
// hundred thousand times, and a node per variant would miss the cache on most of them.
class VariantTable {
  public:
    // The entry of the id, made empty when the id is new.
    VariantLines& at(std::int64_t id) {
        // A catalogue's ids count up from 1: those below a few million index a plain array,
        // which a lookup reads once where a probe of the hashed slots reads twice.
        if (id >= 0 && id < kDirect) {
            const auto i = static_cast<std::size_t>(id);
            if (i >= direct_.size())
                direct_.resize(std::min<std::size_t>(std::max(i + 1, direct_.size() * 2), kDirect), kEmpty);
            std::uint32_t& index = direct_[i];
            if (index == kEmpty) {
                index = static_cast<std::uint32_t>(entries_.size());
                entries_.emplace_back().id = id;
            }
            return entries_[index];
        }
        std::size_t at = slotOf(id);
        for (; slots_[at].index != kEmpty; at = next(at)) {
            if (slots_[at].id == id)
                return entries_[slots_[at].index];
        }
        const std::size_t index = entries_.size();
        slots_[at] = Slot{id, static_cast<std::uint32_t>(index)};
        entries_.emplace_back().id = id;
        if (++hashed_ * 2 > slots_.size())
            grow();
        return entries_[index];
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
        return static_cast<std::size_t>((static_cast<std::uint64_t>(id) * 11400714819323198485ull) >>
                                        (64 - bits_));
    }
    std::size_t next(std::size_t at) const { return (at + 1) & (slots_.size() - 1); }
    void grow() {
        ++bits_;
        slots_.assign(std::size_t{1} << bits_, Slot{});
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].id >= 0 && entries_[i].id < kDirect)
                continue;
            std::size_t at = slotOf(entries_[i].id);
            while (slots_[at].index != kEmpty)
                at = next(at);
            slots_[at] = Slot{entries_[i].id, static_cast<std::uint32_t>(i)};
        }
    }

    static constexpr std::int64_t kDirect = std::int64_t{1} << 22;
    std::vector<std::uint32_t> direct_;
    std::size_t hashed_ = 0;
    int bits_ = 12;
    std::vector<Slot> slots_ = std::vector<Slot>(std::size_t{1} << 12);
    std::vector<VariantLines> entries_;
};

}  // namespace linetotals

namespace {

using VariantInfo = VariantCatalog::Variant;
using linetotals::VariantLines;
using linetotals::VariantTable;

constexpr std::size_t kBatch = 4096;

// One sale line as read, waiting to be added.
struct Line {
    std::int64_t variant, sale;
    RowStream::Number quantity, lineTotal, exTax;
};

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

struct SaleLineTotals::Lines::Table {
    linetotals::VariantTable variants;
    std::shared_ptr<const VariantCatalog> catalog;
    // By the table's entry, once read; null when the variant or its product is gone.
    std::vector<const VariantCatalog::Variant*> info;
};

SaleLineTotals::Lines::Lines() : table_(std::make_unique<Table>()) {
    // A range's figures hold about one entry per variant sold: room for the catalogue's
    // variants from the start spares moving tens of megabytes of entries as they grow.
    table_->variants.reserve(std::clamp<std::size_t>(VariantCatalog::keptVariants(), 1 << 14, 1 << 17));
}

SaleLineTotals::Lines::~Lines() = default;

void SaleLineTotals::Lines::scan(Db& db, const std::string& salesWhere, const Json& params, bool netReturns) {
    // The returns among the sales, by id: few, and cheaper to look up here than per line in SQL.
    std::unordered_set<std::int64_t> returns;
    if (netReturns) {
        RowStream ids(db, "SELECT s.id FROM sales s WHERE (" + salesWhere + ") AND s.sale_type = 'return'",
                      params);
        while (ids.next())
            returns.insert(ids.integer(0));
    }
    // "IN" rather than a join: with a join the planner may scan every line once per sale when
    // the lines have no index by sale; this form reads each line at most once either way.
    VariantTable& table = table_->variants;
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
            ++v.lines;
            v.quantity.add(l.quantity, negate);
            v.lineTotal.add(l.lineTotal, negate);
            v.exTax.add(l.exTax, negate);
        }
        batch.clear();
    };
    while (rows.next()) {
        batch.push_back(
            Line{rows.integer(0), rows.integer(1), rows.number(2), rows.number(3), rows.number(4)});
        if (batch.size() == kBatch)
            flush();
    }
    flush();
}

void SaleLineTotals::Lines::addKept(Db& db, const std::string& sql, const Json& params, bool netReturns,
                                    bool remove) {
    VariantTable& table = table_->variants;
    RowStream rows(db, sql, params);
    Kept kept;
    while (rows.next()) {
        const auto [bytes, size] = rows.blob(2);
        if (!readKept(bytes, size, 3, kept))
            throw std::runtime_error("a kept line sum is damaged; rebuild the kept sums");
        VariantLines& v = table.at(rows.integer(1));
        const bool negate = netReturns && rows.textView(0) == "return";
        Sum* sums[] = {&v.quantity, &v.lineTotal, &v.exTax};
        for (int i = 0; i < 3; ++i) {
            if (remove)
                sums[i]->remove(kept.sums[i], negate);
            else if (negate)
                sums[i]->subtract(kept.sums[i]);
            else
                sums[i]->add(kept.sums[i]);
        }
        v.lines += remove ? -kept.count : kept.count;
    }
}

void SaleLineTotals::Lines::readInfo(Db& db) {
    const auto& entries = table_->variants.entries();
    std::vector<std::int64_t> ids;
    ids.reserve(entries.size());
    for (const VariantLines& v : entries)
        ids.push_back(v.id);
    table_->catalog = VariantCatalog::current(db, ids);
    table_->info.resize(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        table_->info[i] = table_->catalog->find(entries[i].id);
}

void SaleLineTotals::Lines::eachProductByName(
    Db& db, const std::function<void(std::string& name, const Figures&)>& take) {
    readInfo(db);
    const auto& entries = table_->variants.entries();
    const auto& info = table_->info;
    const VariantCatalog& catalog = *table_->catalog;
    // By name as SQLite's GROUP BY orders them (byte order), variants of one name together:
    // the catalogue knows each variant's place in that order.
    // Each place is one variant's, so where most of the catalogue was sold the entries are
    // laid out by place, without a sort.
    std::vector<std::uint32_t> order;
    if (entries.size() * 4 >= catalog.size()) {
        constexpr std::uint32_t kNone = 0xFFFFFFFFu;
        std::vector<std::uint32_t> byPlace(catalog.size(), kNone);
        for (std::uint32_t i = 0; i < entries.size(); ++i) {
            if (info[i] && entries[i].lines != 0)
                byPlace[info[i]->order] = i;
        }
        order.reserve(entries.size());
        for (const std::uint32_t i : byPlace) {
            if (i != kNone)
                order.push_back(i);
        }
    } else {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> byPlace;
        byPlace.reserve(entries.size());
        for (std::uint32_t i = 0; i < entries.size(); ++i) {
            if (info[i] && entries[i].lines != 0)
                byPlace.emplace_back(info[i]->order, i);
        }
        std::sort(byPlace.begin(), byPlace.end());
        order.reserve(byPlace.size());
        for (const auto& entry : byPlace)
            order.push_back(entry.second);
    }
    // One product's figures at a time: a row of them per product would be tens of megabytes
    // written once and read once.
    Figures figures;
    std::string name;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::uint32_t i = order[k];
        addLines(entries[i], *info[i], figures);
        if (k + 1 == order.size() || info[order[k + 1]]->name != info[i]->name) {
            name = catalog.nameOf(*info[i]);
            take(name, figures);
            figures = Figures{};
        }
    }
}

std::vector<SaleLineTotals::Product> SaleLineTotals::Lines::byProductName(Db& db) {
    std::vector<Product> out;
    eachProductByName(db, [&](std::string& name, const Figures& figures) {
        out.push_back(Product{std::move(name), figures});
    });
    return out;
}

SaleLineTotals::Figures SaleLineTotals::Lines::overall(Db& db) {
    readInfo(db);
    const auto& entries = table_->variants.entries();
    Figures out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (table_->info[i] && entries[i].lines != 0)
            addLines(entries[i], *table_->info[i], out);
    }
    return out;
}

std::vector<SaleLineTotals::Vendor> SaleLineTotals::Lines::byVendor(Db& db) {
    readInfo(db);
    const auto& entries = table_->variants.entries();
    const auto& info = table_->info;
    std::unordered_map<std::int64_t, std::size_t> at;
    std::vector<Vendor> out;
    std::vector<std::vector<std::int64_t>> products;  // ids of each vendor's products, repeated
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!info[i] || entries[i].lines == 0)
            continue;
        const auto [it, added] = at.emplace(info[i]->vendor, out.size());
        if (added) {
            out.push_back(
                Vendor{info[i]->vendor, table_->catalog->vendorName(info[i]->vendor), 0, Figures{}});
            products.emplace_back();
        }
        addLines(entries[i], *info[i], out[it->second].figures);
        products[it->second].push_back(info[i]->product);
    }
    for (std::size_t v = 0; v < out.size(); ++v) {
        std::vector<std::int64_t>& ids = products[v];
        std::sort(ids.begin(), ids.end());
        out[v].products = std::unique(ids.begin(), ids.end()) - ids.begin();
    }
    std::sort(out.begin(), out.end(), [](const Vendor& a, const Vendor& b) { return a.id < b.id; });
    return out;
}

std::vector<std::uint32_t> SaleLineTotals::largestFirst(const std::vector<double>& keys) {
    std::vector<std::uint32_t> order(keys.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return keys[a] > keys[b]; });
    return order;
}

std::vector<SaleLineTotals::Product> SaleLineTotals::byProductName(Db& db, const std::string& salesWhere,
                                                                   const Json& params, bool netReturns) {
    Lines lines;
    lines.scan(db, salesWhere, params, netReturns);
    return lines.byProductName(db);
}

SaleLineTotals::Figures SaleLineTotals::overall(Db& db, const std::string& salesWhere, const Json& params,
                                                bool netReturns) {
    Lines lines;
    lines.scan(db, salesWhere, params, netReturns);
    return lines.overall(db);
}

}  // namespace mw

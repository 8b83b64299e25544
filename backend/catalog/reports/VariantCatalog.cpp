/*
 * Loads the variant catalogue and answers lookups by variant id and vendor id. One full copy is
 * shared by the process with the write token it was read under; a request whose token matches gets
 * that copy, and others read the database again. The constructor does all the work: it reads the
 * rows, ranks them by name, then builds one of two id indexes, which find() consults. After that a
 * catalogue is handed out only as const, so readers need no lock on it.
 */
#include "backend/catalog/reports/VariantCatalog.h"

#include "backend/catalog/reports/RowStream.h"
#include "core/db/Db.h"

#include <algorithm>
#include <mutex>

namespace mw {

namespace {

// Marks an id inside the flat table's range that no variant has.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// Up to this many variants are read by their ids rather than with the whole catalogue.
constexpr std::size_t kFewVariants = 4096;

// One copy, for the token it was read under; reports run one at a time, so one is enough.
struct Kept {
    // Guards the three fields below. It is held only to compare or swap them, never during a
    // catalogue read.
    std::mutex lock;
    bool has = false;
    std::string token;
    std::shared_ptr<const VariantCatalog> catalog;
};

Kept& kept() {
    static Kept k;
    return k;
}

}  // namespace

std::size_t VariantCatalog::keptVariants() {
    Kept& k = kept();
    const std::lock_guard<std::mutex> guard(k.lock);
    return k.has ? k.catalog->size() : 0;
}

std::shared_ptr<const VariantCatalog> VariantCatalog::current(Db& db,
                                                              const std::vector<std::int64_t>& wanted) {
    std::shared_ptr<const VariantCatalog> out;
    // The token and the rows in one read, so that the copy is the catalogue the token names.
    db.reading([&] {
        const Json tokenValue = db.scalar("SELECT token FROM catalog_writes WHERE id = 1");
        // Without a token there is nothing to compare later, so the full read is used once and not
        // kept.
        if (!tokenValue.is_string()) {
            out = std::shared_ptr<const VariantCatalog>(new VariantCatalog(db, nullptr));
            return;
        }
        const std::string token = tokenValue.get<std::string>();
        Kept& k = kept();
        {
            const std::lock_guard<std::mutex> guard(k.lock);
            if (k.has && k.token == token) {
                // Sharing ownership lets a report finish with this copy even if another replaces
                // it meanwhile.
                out = k.catalog;
                return;
            }
        }
        // A partial catalogue must not become the kept copy: under the same token, find() would
        // then answer null for variants that exist but were not asked for.
        if (wanted.size() <= kFewVariants) {
            out = std::shared_ptr<const VariantCatalog>(new VariantCatalog(db, &wanted));
            return;
        }
        out = std::shared_ptr<const VariantCatalog>(new VariantCatalog(db, nullptr));
        const std::lock_guard<std::mutex> guard(k.lock);
        k.has = true;
        k.token = token;
        k.catalog = out;
    });
    return out;
}

VariantCatalog::VariantCatalog(Db& db, const std::vector<std::int64_t>* only) {
    std::vector<std::string> names;
    std::vector<Variant> variants;
    // The left joins keep variants whose product has no vendor or a deleted one, giving vendor 0.
    // The inner join drops variants without a product.
    std::string sql =
        "SELECT pv.id, pv.product_id, p.name, pv.cost_price, COALESCE(v.id, 0) FROM product_variants pv "
        "JOIN products p ON p.id = pv.product_id LEFT JOIN product_extra e ON e.product_id = p.id LEFT JOIN "
        "vendors v ON v.id = e.vendor_id AND v.is_deleted = 0";
    Json params = Json::array();
    if (only) {
        // The ids travel as one JSON text, such as "[3,7]", so the statement has a single
        // parameter however many there are. An empty list gives "[]" and matches no variant.
        std::string ids = "[";
        for (const std::int64_t id : *only) {
            if (ids.size() > 1)
                ids += ',';
            ids += std::to_string(id);
        }
        ids += ']';
        sql += " WHERE pv.id IN (SELECT value FROM json_each(?))";
        params.push_back(std::move(ids));
    }
    RowStream rows(db, sql, params);
    std::vector<std::string> rawNames;
    while (rows.next()) {
        Variant v;
        v.id = rows.integer(0);
        v.product = rows.integer(1);
        v.vendor = rows.integer(4);
        const RowStream::Number cost = rows.number(3);
        v.integralCost = cost.isInteger;
        v.wholeCost = cost.whole;
        v.cost = cost.real;
        // For now this is the row's own place in rawNames; the ranking loop below replaces it with
        // the shared name's index.
        v.name = static_cast<std::uint32_t>(rawNames.size());
        rawNames.push_back(rows.text(2));
        variants.push_back(v);
    }
    // Places in (name, id) order, one name kept for all the variants that share it.
    std::vector<std::uint32_t> order(variants.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Ids break ties between equal names. Rows (7, Tea), (3, Tea), (5, Milk) are ranked 5, 3, 7,
    // with name indexes 0, 1, 1 into {Milk, Tea}.
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int c = rawNames[variants[a].name].compare(rawNames[variants[b].name]);
        return c < 0 || (c == 0 && variants[a].id < variants[b].id);
    });
    for (std::uint32_t place = 0; place < order.size(); ++place) {
        Variant& v = variants[order[place]];
        std::string& name = rawNames[v.name];
        // Equal names are adjacent after the sort, so comparing with the last one kept is enough.
        // Each raw name belongs to one variant, so moving it out affects no later step.
        if (names.empty() || names.back() != name)
            names.push_back(std::move(name));
        v.name = static_cast<std::uint32_t>(names.size() - 1);
        v.order = place;
    }
    names_ = std::move(names);
    variants_ = std::move(variants);

    if (!variants_.empty()) {
        const auto [lo, hi] =
            std::minmax_element(variants_.begin(), variants_.end(),
                                [](const Variant& a, const Variant& b) { return a.id < b.id; });
        // Subtracting as unsigned keeps the span right even where a signed difference would
        // overflow.
        const auto span = static_cast<std::uint64_t>(hi->id) - static_cast<std::uint64_t>(lo->id);
        // The flat table is used while ids are dense enough: 1,000 variants allow a span of up to
        // 5,023, so at most 5,024 entries of four bytes.
        if (span < 4 * variants_.size() + 1024) {
            firstId_ = lo->id;
            byId_.assign(static_cast<std::size_t>(span) + 1, kNone);
            for (std::uint32_t i = 0; i < variants_.size(); ++i)
                byId_[static_cast<std::size_t>(variants_[i].id - firstId_)] = i;
        } else {
            for (std::uint32_t i = 0; i < variants_.size(); ++i)
                sparse_.emplace(variants_[i].id, i);
        }
    }

    RowStream vendorRows(db, "SELECT id, name FROM vendors WHERE is_deleted = 0", Json::array());
    while (vendorRows.next())
        vendors_.emplace(vendorRows.integer(0), vendorRows.text(1));
}

const VariantCatalog::Variant* VariantCatalog::find(std::int64_t variantId) const {
    // An empty flat table means the ids were hashed or there are no variants; in the latter case
    // the hash is empty too and the answer is null.
    if (!byId_.empty()) {
        if (variantId < firstId_ || static_cast<std::uint64_t>(variantId - firstId_) >= byId_.size())
            return nullptr;
        const std::uint32_t at = byId_[static_cast<std::size_t>(variantId - firstId_)];
        return at == kNone ? nullptr : &variants_[at];
    }
    const auto it = sparse_.find(variantId);
    return it == sparse_.end() ? nullptr : &variants_[it->second];
}

const std::string& VariantCatalog::vendorName(std::int64_t vendorId) const {
    // Static, so that the reference returned for an unknown vendor stays valid after the call.
    static const std::string none;
    const auto it = vendors_.find(vendorId);
    return it == vendors_.end() ? none : it->second;
}

}  // namespace mw

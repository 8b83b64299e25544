#pragma once
// What the reports need to know of every variant (its product's name and place in name order,
// its cost price, its product's vendor), read once and kept while the catalogue is unchanged:
// naming and sorting a year's 50,000 products would otherwise cost more than summing them.
// The database's catalogue write token tells when it changed, so a kept copy is never stale.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace mw {

class Db;

class VariantCatalog {
  public:
    struct Variant {
        std::int64_t id = 0;
        std::int64_t product = 0;
        std::int64_t vendor = 0;  // 0: none, or the vendor is deleted
        std::uint32_t name = 0;   // index into names()
        std::uint32_t order = 0;  // place in the order of (name, variant id), names in byte order
        bool integralCost = true;
        std::int64_t wholeCost = 0;
        double cost = 0;
    };

    // The catalogue as it stands: the copy kept since the last catalogue write, or read afresh.
    // When there is no such copy and `wanted` (variant ids) is short, only those are read, and
    // not kept: a report of a few products after a catalogue edit need not read all of it.
    static std::shared_ptr<const VariantCatalog> current(Db& db, const std::vector<std::int64_t>& wanted);
    // How many variants the kept copy holds (whatever its token); 0 when none is kept.
    static std::size_t keptVariants();

    // The variant of a product that still exists; null otherwise.
    const Variant* find(std::int64_t variantId) const;
    const std::string& nameOf(const Variant& v) const { return names_[v.name]; }
    // How many variants it holds: their places in name order are 0 to size() - 1.
    std::size_t size() const { return variants_.size(); }
    // The name of a vendor that is not deleted; empty when there is none.
    const std::string& vendorName(std::int64_t vendorId) const;

  private:
    // Every variant, or those of `only`.
    VariantCatalog(Db& db, const std::vector<std::int64_t>* only);

    std::vector<std::string> names_;
    std::vector<Variant> variants_;
    // Ids near one another (as a catalogue's are) index a flat table; others are hashed.
    std::int64_t firstId_ = 0;
    std::vector<std::uint32_t> byId_;
    std::unordered_map<std::int64_t, std::uint32_t> sparse_;
    std::unordered_map<std::int64_t, std::string> vendors_;
};

}  // namespace mw

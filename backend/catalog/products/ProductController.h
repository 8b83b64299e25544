#pragma once
#include "core/api/input/Validation.h"
#include "core/values/Json.h"

#include <cstdint>
#include <optional>

namespace mw {

class Db;
class RequestContext;

// Products with their one variant: the catalogue snapshot the till and the back office are
// built from, and create, change and (soft) delete.
class ProductController {
  public:
    // With any of "search", "limit", "variant_ids" or "coded" in the query, the products found
    // (found below); without, the whole catalogue.
    static Json index(RequestContext& ctx);
    // The catalogue's rows of the products that match the query, by name: "search" in the name
    // or in a variant's SKU or barcode (any letter case of the Latin letters), "variant_ids" (a
    // comma-separated list) the products holding one of those variants, "coded" only products
    // whose first variant has a barcode or an SKU, and at most "limit" of them (1 to 200). A
    // picker asks for a few as the user types, never for the whole catalogue.
    static Json found(RequestContext& ctx);
    static constexpr int kMaxFoundProducts = 200;
    static Json store(RequestContext& ctx);
    static Json update(RequestContext& ctx);
    static Json destroy(RequestContext& ctx);

    // ownVariantId: the product's first variant on an update, whose own barcode may stay.
    static Rules productRules(RequestContext& ctx, std::optional<std::int64_t> ownVariantId);
    // A barcode is unique over every variant of every shop, deleted or not, as the index is.
    static RuleFunction ensureUniqueBarcode(Db& db, std::optional<std::int64_t> ownVariantId);
    static Json productVariants(Db& db, const Json& productId);
};

}  // namespace mw

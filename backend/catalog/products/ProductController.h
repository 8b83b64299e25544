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
    static Json index(RequestContext& ctx);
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

/*
 * Reads one product variant from a JSON map; a missing barcode, SKU or unit stays unset rather
 * than becoming empty text or 0.
 */
#include "app/records/CatalogVariant.h"

#include "app/records/RecordJson.h"
#include "core/values/Numbers.h"

namespace mw {

CatalogVariant CatalogVariant::fromJson(const Json& map) {
    RecordJson::requireMap(map, "variant");
    CatalogVariant v;
    v.id = RecordJson::requireInt(map, "id");
    v.barcode = RecordJson::optionalText(map, "barcode");
    v.sku = RecordJson::optionalText(map, "sku");
    v.salePrice = RecordJson::requireDecimal(map, "sale_price");
    v.costPrice = replyNumberAt(map, "cost_price");
    v.uomId = RecordJson::optionalInt(map, "uom_id");
    return v;
}

}  // namespace mw

#include "app/records/CatalogVariant.h"

#include "app/records/RecordJson.h"

#include <stdexcept>

namespace mw {

CatalogVariant CatalogVariant::fromJson(const Json& map) {
    RecordJson::requireMap(map, "variant");
    CatalogVariant v;
    v.id = RecordJson::requireInt(map, "id");
    v.barcode = RecordJson::optionalText(map, "barcode");
    v.sku = RecordJson::optionalText(map, "sku");
    const auto price = map.find("sale_price");
    const auto sale = price == map.end() ? std::nullopt : RecordJson::decimalOf(*price);
    if (!sale)
        throw std::invalid_argument("\"sale_price\" must be a number");
    v.salePrice = *sale;
    const auto cost = map.find("cost_price");
    v.costPrice = cost == map.end() ? 0 : RecordJson::decimalOf(*cost).value_or(0);
    v.uomId = RecordJson::optionalInt(map, "uom_id");
    return v;
}

}  // namespace mw

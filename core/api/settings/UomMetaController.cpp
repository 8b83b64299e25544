#include "core/api/settings/UomMetaController.h"

#include "core/api/RequestContext.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"

namespace mw {

Json UomMetaController::index(RequestContext& ctx) {
    Json data = Json::array();
    for (const auto& row : ctx.db.select(
             "SELECT m.uom_id, m.abbreviation, m.unit_group, m.base_uom_id, m.factor FROM uom_meta m "
             "JOIN uoms u ON u.id = m.uom_id WHERE u.tenant_id = ? AND u.is_deleted = 0",
             Json::array({ctx.tenantId()}))) {
        // The factor is always a real number: a text that does not read as one gives 0.
        data.push_back(Json{{"uom_id", row["uom_id"]},
                            {"abbreviation", row["abbreviation"]},
                            {"group", row["unit_group"]},
                            {"base_uom_id", row["base_uom_id"]},
                            {"factor", toDouble(row["factor"])}});
    }
    return Json{{"data", std::move(data)}};
}

}  // namespace mw

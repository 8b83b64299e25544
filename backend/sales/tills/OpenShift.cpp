#include "backend/sales/tills/OpenShift.h"

#include "core/api/RequestContext.h"
#include "core/db/Db.h"

namespace mw {

Json findOpenShift(RequestContext& ctx) {
    return ctx.db.selectOne("SELECT * FROM shifts WHERE user_id = ? AND closed_at IS NULL ORDER BY id DESC LIMIT 1",
                            Json::array({ctx.userId()}));
}

}  // namespace mw

#pragma once
#include "core/values/Json.h"

namespace mw {

class RequestContext;

// The shop's own row: name, address, currency, default tax rate, receipt texts.
class SettingController {
  public:
    static Json show(RequestContext& ctx);
    static Json update(RequestContext& ctx);
};

// Writes to the tenants row only the columns whose value differs from the stored one (17 and
// "17.0" are the same), with updated_at; writes nothing when nothing differs.
void updateTenant(RequestContext& ctx, const Json& tenant, const Json& values);

}  // namespace mw

#pragma once
// What an open bill comes to at the till: its lines priced as the sale would price them
// (catalogue prices and options, promotions, tax, the service charge of a dine-in order),
// before cash rounding, which depends on how the bill is paid. The list of bills shows it, so
// one pricing serves a whole request: the shop's promotions and default rate are read once.
#include "core/values/Json.h"

#include <optional>

namespace mw {

class RequestContext;

class BillPricing {
  public:
    explicit BillPricing(RequestContext& ctx);

    // lines: the bill's stored lines. Nothing for a bill the sale would refuse as it stands
    // (a product or option gone since, a total not above zero); 0 for a bill without lines.
    std::optional<double> total(const Json& lines, const Json& orderType);

  private:
    RequestContext& ctx_;
    double defaultTaxRate_ = 0;
    Json promotions_;
};

}  // namespace mw

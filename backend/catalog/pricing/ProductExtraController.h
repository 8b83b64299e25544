#pragma once
#include "core/values/Json.h"

namespace mw {

class RequestContext;

// The facts kept beside a product (serial tracking, warranty, vendor) and the serial numbers
// that sales recorded: looked up for a warranty check and taken back.
class ProductExtraController {
  public:
    static Json index(RequestContext& ctx);
    static Json update(RequestContext& ctx);
    static Json showSerial(RequestContext& ctx);
    static Json returnSerial(RequestContext& ctx);
};

}  // namespace mw

#pragma once
#include "core/values/Json.h"

#include <string>

namespace mw {

class RequestContext;

// The shop's tax rates. Products point to a rate by its code, which is made from the name once
// and never changes.
class TaxClassController {
  public:
    static Json index(RequestContext& ctx);
    static Json store(RequestContext& ctx);
    static Json update(RequestContext& ctx);
    static Json destroy(RequestContext& ctx);
};

// Lower case, every run of characters outside a-z and 0-9 as one "_", no "_" at either end,
// "tax" when nothing is left, at most 30 characters: "VAT 15%" gives "vat_15".
std::string taxCodeFromName(const std::string& name);

}  // namespace mw

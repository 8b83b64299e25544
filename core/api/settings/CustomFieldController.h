#pragma once
#include "core/api/input/Validation.h"
#include "core/values/Json.h"

#include <string>

namespace mw {

class RequestContext;

// The definitions of the shop's extra fields on products, customers and suppliers.
class CustomFieldController {
  public:
    static Json index(RequestContext& ctx);
    static Json store(RequestContext& ctx);
    static Json update(RequestContext& ctx);
    static Json destroy(RequestContext& ctx);
};

Rules customFieldRules();
// The live field of the caller's shop named by the path's "field"; else 404 "No such field.".
Json findCustomField(RequestContext& ctx);
// "Café Name" -> "caf_name": lower case, runs of other characters become one "_", at most 40.
std::string fieldKeySlug(const std::string& label);
// The body's options as a JSON list text of trimmed, non-empty texts; null when there are none.
Json choiceOptionsJson(const Json& input);
// The options column decoded; the empty list for null, bad JSON or anything but a list.
Json decodedOptions(const Json& column);
Json customFieldJson(const Json& row);

}  // namespace mw

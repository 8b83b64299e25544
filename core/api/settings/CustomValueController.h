#pragma once
#include "core/values/Json.h"

#include <cstdint>
#include <string>

namespace mw {

class RequestContext;

// The extra-field values of one product, customer or supplier.
class CustomValueController {
  public:
    static Json show(RequestContext& ctx);
    static Json update(RequestContext& ctx);
};

// The id of the record named by the path's "id" in the entity's table of the caller's shop;
// 404 "Unknown record type." or "No such record.". Deleted records still count.
std::int64_t customValueOwner(RequestContext& ctx, const std::string& entity);
// The permission that writing an entity's values needs.
std::string customValuePermission(const std::string& entity);

}  // namespace mw

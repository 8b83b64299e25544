#pragma once
#include "core/api/input/Validation.h"
#include "core/values/Json.h"

#include <cstdint>

namespace mw {

class Db;
class RequestContext;

// The shop's dining tables, each with its number of seats and an optional area (a room, the
// terrace). A table carries at most one open bill at a time.
class DiningTableController {
  public:
    static Json index(RequestContext& ctx);
    static Json store(RequestContext& ctx);
    static Json update(RequestContext& ctx);
    static Json destroy(RequestContext& ctx);

    static const Rules& diningTableRules();
    // The table the route's {table} names: the caller's shop's and not deleted, else 404.
    static Json findDiningTable(RequestContext& ctx);
    // The reply form of a table row, with the open bill standing on it.
    static Json diningTableJson(Db& db, const Json& table);
};

}  // namespace mw

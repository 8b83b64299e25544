#pragma once
#include "core/api/input/Validation.h"
#include "core/values/Json.h"

namespace mw {

class Db;
class RequestContext;

// Open bills: a table's order or a takeaway put together before it is paid. The till saves the
// whole bill after every change and sends the lines not yet sent to the kitchen in rounds.
class OpenTabController {
  public:
    static Json index(RequestContext& ctx);
    static Json store(RequestContext& ctx);
    static Json show(RequestContext& ctx);
    static Json update(RequestContext& ctx);
    static Json destroy(RequestContext& ctx);
    static Json sendToKitchen(RequestContext& ctx);

    static const Rules& openTabRules();
    // The stored form of the lines the till sent: known keys only, in a fixed order.
    static Json normaliseTabLines(const Json& lines);
    // The stored lines; text that is missing, not JSON or not a list gives no lines.
    static Json decodeTabLines(const Json& text);
    // The reply form of a bill row; the list of bills leaves the lines out.
    static Json openTabJson(Db& db, const Json& tab, bool withLines = true);
};

}  // namespace mw

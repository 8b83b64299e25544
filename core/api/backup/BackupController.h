#pragma once
#include "core/db/Json.h"

namespace mw {

class RequestContext;

// The backup page: the list, a new backup, and staging a restore for the next start.
class BackupController {
  public:
    static Json index(RequestContext& ctx);
    static Json store(RequestContext& ctx);
    static Json restore(RequestContext& ctx);
};

}  // namespace mw

#pragma once
#include "core/db/backup/BackupResult.h"
#include "core/values/Json.h"

#include <exception>

namespace mw {

class RequestContext;

// The backup page: the list, a new backup, and staging a restore for the next start.
class BackupController {
  public:
    static Json index(RequestContext& ctx);
    static Json store(RequestContext& ctx);
    static Json restore(RequestContext& ctx);

    // What store answers once its backup is made, with the activity-log row for ctx's user.
    static Json stored(RequestContext& ctx, const BackupResult& result);
    // The 500 that store throws for a backup that failed with error.
    [[noreturn]] static void failed(const std::exception& error);
};

}  // namespace mw

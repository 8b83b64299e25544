#pragma once
// The program's own daily backup, for whoever is signed in on this machine. It calls the backup
// service under the signed-in user's name instead of the backup routes, which need
// "settings.manage": a day worked only by cashiers is still backed up. The routes keep their
// permission for people.
#include "core/db/Json.h"

namespace mw {

class ApiDispatcher;

class ScheduledBackup {
  public:
    // As GET "/backups" answers: {"data": the list, newest first; "folder": the backups folder}.
    static Json list(ApiDispatcher& dispatcher);
    // As POST "/backups" answers, with its audit row for the signed-in user. Throws ApiError
    // (401 when the dispatcher's token names nobody, 500 when the backup fails).
    static Json make(ApiDispatcher& dispatcher);
};

}  // namespace mw

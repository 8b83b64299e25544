#pragma once
// The program's own daily backup, for whoever is signed in on this machine. It calls the backup
// service under the signed-in user's name instead of the backup routes, which need
// "settings.manage": a day worked only by cashiers is still backed up. The routes keep their
// permission for people.
#include "core/api/auth/AuthUser.h"
#include "core/db/backup/BackupResult.h"
#include "core/values/Json.h"

#include <functional>

namespace mw {

class ApiDispatcher;

class ScheduledBackup {
  public:
    // As GET "/backups" answers: {"data": the list, newest first; "folder": the backups folder}.
    static Json list(ApiDispatcher& dispatcher);
    // As POST "/backups" answers, with its audit row for the signed-in user. Throws ApiError
    // (401 when the dispatcher's token names nobody, 500 when the backup fails).
    static Json make(ApiDispatcher& dispatcher);

    // make in two halves, so that the long one may run on another thread. start checks here
    // who is signed in (ApiError 401) and gives the work, which reads the database through a
    // connection of its own and touches nothing else of the dispatcher (ApiError 500 when the
    // backup fails); record then writes the audit row for that user and answers as make does.
    // With a permission, a user without it is refused before anything is copied, as the routes
    // refuse (ApiError 403).
    struct Started {
        AuthUser user;
        std::function<BackupResult()> work;
    };
    static Started start(ApiDispatcher& dispatcher, const char* permission = nullptr);
    static Json record(ApiDispatcher& dispatcher, const AuthUser& user, const BackupResult& result);
};

}  // namespace mw

/*
 * Sorts a caught exception into a full-disk text, a read-only-folder text or nullopt. SQLite's
 * result code is tried first; its I/O errors and system errors share one errno mapping.
 */
#include "core/db/StorageFault.h"

#include "core/db/Db.h"

#include <sqlite3.h>

#include <cerrno>
#include <system_error>

namespace mw {

namespace {

std::optional<std::string> ofErrno(int err) {
    switch (err) {
        case ENOSPC:
        case EDQUOT:
            return kDiskFullText;
        case EROFS:
        case EACCES:
        case EPERM:
            return kFolderReadOnlyText;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> storageFaultText(const std::exception& failure) {
    if (const auto* sqlite = dynamic_cast<const SqliteError*>(&failure)) {
        // The low byte holds the primary code: SQLITE_IOERR_WRITE, 778, masks to 10, SQLITE_IOERR.
        switch (sqlite->code() & 0xff) {
            case SQLITE_FULL:
                return kDiskFullText;
            case SQLITE_READONLY:
            case SQLITE_CANTOPEN:
            case SQLITE_PERM:
                return kFolderReadOnlyText;
            // An I/O error doesn't name its cause, so the errno decides.
            case SQLITE_IOERR:
                return ofErrno(sqlite->systemErrno());
            default:
                return std::nullopt;
        }
    }
    if (const auto* system = dynamic_cast<const std::system_error*>(&failure)) {
        // Other categories number their errors differently, so their values can't be read as
        // errno.
        if (system->code().category() == std::generic_category() ||
            system->code().category() == std::system_category())
            return ofErrno(system->code().value());
    }
    return std::nullopt;
}

}  // namespace mw

/*
 * Tells listeners that a run ended, since the quiet setters emit nothing.
 */
#include "app/state/BackupStatus.h"

namespace mw {

void BackupStatus::notifyEnded() {
    emit automaticBackupEnded();
    emit changed();
}

}  // namespace mw

#include "core/db/backup/BackupSecrets.h"

// Generated into the build folder at configure time; not part of the source.
#include "BackupBuildSecrets.h"

namespace mw {

const BackupSecrets& BackupSecrets::ofBuild() {
    static const BackupSecrets secrets{buildsecrets::kBackupKeyText, buildsecrets::kBackupSaltText};
    return secrets;
}

}  // namespace mw

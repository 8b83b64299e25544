#pragma once
// The two texts that backup keys are derived from. Every installation of a build shares them,
// so backups move between PCs; builds with other texts cannot read them. Never log or show them.
#include <string>

namespace mw {

struct BackupSecrets {
    std::string keyText;   // 64 lower-case hexadecimal digits, used as text
    std::string saltText;  // a short text

    // The pair this build was configured with.
    static const BackupSecrets& ofBuild();
};

}  // namespace mw

#pragma once
// Protection of small secrets for the user account on this machine: what the database key file
// is sealed with. A blob sealed here opens only for the same user (the same master key in the
// user's configuration folder) on the same machine (the machine id).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mw {

// protect true: seals bytes, making the user's master key on first use. protect false: opens a
// sealed blob. Null when it refuses: no configuration folder, no or damaged master key, a blob
// that is not ours or was changed. Never throws.
std::optional<std::vector<std::uint8_t>> userDataProtection(const std::vector<std::uint8_t>& bytes,
                                                            bool protect);

// The master key file ($XDG_CONFIG_HOME/mirrowen/protector.key, else ~/.config/mirrowen/...);
// empty when the user has no configuration folder.
std::string userProtectorKeyPath();

}  // namespace mw

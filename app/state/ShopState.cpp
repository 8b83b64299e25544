/*
 * Answers whether the profile's "modules" array holds a key; a missing or non-array entry counts
 * as no modules, and non-string elements are skipped.
 */
#include "app/state/ShopState.h"

namespace mw {

bool ShopState::hasModule(const QString& key) const {
    auto it = shopProfile_.find("modules");
    if (it == shopProfile_.end() || !it->is_array())
        return false;
    for (const auto& m : *it) {
        if (m.is_string() && QString::fromStdString(m.get<std::string>()) == key)
            return true;
    }
    return false;
}

}  // namespace mw

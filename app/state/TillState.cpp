#include "app/state/TillState.h"

namespace mw {

void TillState::notifyChanged() {
    emit changed();
}

}  // namespace mw

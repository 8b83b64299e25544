/*
 * Finds the summary inside a shift without copying it.
 */
#include "screens/checkout/till/TillFigures.h"

namespace mw {

const Json& TillFigures::summaryOf(const Json& shift) {
    // Static because it is returned by reference; a found summary lives only as long as the shift.
    static const Json none = Json::object();
    if (!shift.is_object())
        return none;
    auto it = shift.find("summary");
    return it != shift.end() && it->is_object() ? *it : none;
}

}  // namespace mw

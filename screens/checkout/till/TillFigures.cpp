#include "screens/checkout/till/TillFigures.h"

#include "app/records/RecordJson.h"

namespace mw {

double TillFigures::figure(const Json& map, const char* key) {
    if (!map.is_object())
        return 0;
    auto it = map.find(key);
    return it == map.end() ? 0 : RecordJson::decimalOf(*it).value_or(0);
}

const Json& TillFigures::summaryOf(const Json& shift) {
    static const Json none = Json::object();
    if (!shift.is_object())
        return none;
    auto it = shift.find("summary");
    return it != shift.end() && it->is_object() ? *it : none;
}

}  // namespace mw

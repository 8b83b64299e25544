/*
 * Turns parsed JSON into id and name pairs; the first entry that fails a check throws out of the
 * whole list, so a caller gets every entry or none.
 */
#include "app/records/IdName.h"

#include "app/records/RecordJson.h"

#include <stdexcept>

namespace mw {

IdName IdName::fromJson(const Json& map) {
    RecordJson::requireMap(map, "entry");
    return IdName{RecordJson::requireInt(map, "id"), RecordJson::requireText(map, "name")};
}

std::vector<IdName> IdName::listFromJson(const Json& list) {
    if (!list.is_array())
        throw std::invalid_argument("the list is not a list");
    std::vector<IdName> out;
    out.reserve(list.size());
    for (const Json& item : list)
        out.push_back(fromJson(item));
    return out;
}

}  // namespace mw

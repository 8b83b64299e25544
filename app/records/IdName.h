#pragma once
// An id with its name: categories, units, vendors and suppliers in drop-downs and filters.
#include "core/values/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mw {

struct IdName {
    std::int64_t id = 0;
    std::string name;

    // Throws std::invalid_argument when "id" or "name" is missing or of the wrong type.
    static IdName fromJson(const Json& map);
    static std::vector<IdName> listFromJson(const Json& list);
};

}  // namespace mw

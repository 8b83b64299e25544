#pragma once
// A supplier as the purchasing pickers offer it: its id and name, with the contact texts
// beside them (empty where the supplier has none).
#include "core/values/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mw {

struct SupplierRow {
    std::int64_t id = 0;
    std::string name;
    std::string email;
    std::string phone;
    std::string address;

    // Throws std::invalid_argument when "id" or "name" is missing or of the wrong type, or a
    // contact field is neither text nor empty (null or missing).
    static SupplierRow fromJson(const Json& map);
    static std::vector<SupplierRow> listFromJson(const Json& list);
};

}  // namespace mw

#pragma once
// What the dining tables dialog shows: the shop's tables and its open bills as the API gave
// them, whether they are still being fetched, and the last failure's text.
#include "core/values/Json.h"

#include <QString>

#include <optional>

namespace mw {

struct TablesScreenState {
    Json diningTables = Json::array();
    Json openTabs = Json::array();
    bool loading = true;
    std::optional<QString> error;
};

}  // namespace mw

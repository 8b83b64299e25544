#pragma once
// What the suppliers screen holds between loads: the listed accounts and what the shop owes
// them together, the chosen supplier and its account as last loaded, and the search.
#include "core/values/Json.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace mw {

struct SuppliersScreenState {
    Json rows = Json::array();
    double totalOwed = 0;
    std::optional<Json> account;  // the account loaded last
    std::optional<std::int64_t> selectedId;
    QString searchText;
    bool loading = true;
    QString error;

    // The supplier chosen after a list load: the one chosen before while it is still listed,
    // else the first row's, else none.
    static std::optional<std::int64_t> keptSelection(const Json& rows, std::optional<std::int64_t> selected);
    // The list's request with the search as typed (blanks as "+").
    static std::string listPath(const QString& search);
    static std::string accountPath(std::int64_t id);
};

}  // namespace mw

#pragma once
// Output types of the columns of each table: how a stored row is turned into a reply row.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

// Decimal places meaning "the shop's money places of the current request".
inline constexpr int kMoneyPlacesCast = -2;

using CastColumnSet = std::set<std::string, std::less<>>;

// Members carry empty initializers so the table can name only the sets a table uses.
struct ModelCasts {
    CastColumnSet booleans{};
    std::map<std::string, int, std::less<>> decimals{};  // column -> places, kMoneyPlacesCast for money
    CastColumnSet timestamps{};
    CastColumnSet dates{};
    CastColumnSet jsonColumns{};
    CastColumnSet hidden{};
    CastColumnSet integers{};
};

struct ModelCastEntry {
    std::string_view table;
    ModelCasts casts;
};

// Every table with casts, in declaration order (ModelCastTable.cpp).
const std::vector<ModelCastEntry>& modelCastTable();

// The casts of a table; a table without an entry gets an empty one (columns pass unchanged).
const ModelCasts& modelCastsFor(std::string_view table);

}  // namespace mw

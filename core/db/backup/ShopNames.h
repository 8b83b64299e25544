#pragma once
// The names a shop's backups may be sealed under. A backup is sealed under the name the shop had
// when it was made, so a renamed shop keeps the names it had: a rename notes the name it leaves
// behind, and a restore carries the names of the data it replaces into the data it puts back.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace mw {

struct ShopNames {
    ShopNames() = default;
    ShopNames(std::nullopt_t) {}
    ShopNames(std::string name) : current(std::move(name)) {}
    ShopNames(std::optional<std::string> name, std::vector<std::string> formerNames = {})
        : current(std::move(name)), former(std::move(formerNames)) {}

    // The name now; none before a shop is set up.
    std::optional<std::string> current;
    // The names it had before, the latest first.
    std::vector<std::string> former;

    // The current name, then the former ones, each once; empty without a current name.
    std::vector<std::string> all() const;
};

// The name of the database's first shop; nothing when there is none, it is empty, or the query
// fails.
std::optional<std::string> shopNameOf(sqlite3* connection);
// The first shop's name and former names; no current name as for shopNameOf.
ShopNames shopNamesOf(sqlite3* connection);
// The names the shop had before, the latest first; none when the database keeps no record of
// them or cannot be read.
std::vector<std::string> formerShopNamesOf(sqlite3* connection, std::int64_t tenantId);
// Notes that the shop was called name until stamp (a stored time text). A name left behind again
// keeps its one row, with the later time. Throws SqliteError.
void rememberFormerShopName(sqlite3* connection, std::int64_t tenantId, const std::string& name,
                            const std::string& stamp);
// Notes every one of names as a former name of the connection's first shop, but for the name it
// has; makes the table where an older database lacks it. Throws SqliteError.
void keepFormerShopNames(sqlite3* connection, const ShopNames& names, const std::string& stamp);

}  // namespace mw

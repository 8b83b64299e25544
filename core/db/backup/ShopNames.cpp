/*
 * Reads the first shop's name and former names from a SQLite connection and writes former names
 * back as rows. The shop is the tenant with the lowest id, found by one helper that the name
 * readers and the bulk writer share. The readers turn SQLite errors into missing names, while the
 * two writers let them through as SqliteError. A bulk write finds the shop, creates the table,
 * then notes the names one by one.
 */
#include "core/db/backup/ShopNames.h"

#include "core/db/Db.h"
#include "core/db/SchemaStatements.h"

#include <sqlite3.h>

#include <algorithm>

namespace mw {

namespace {

// One prepared statement, finalised on every way out.
class Statement {
  public:
    // A throwing constructor skips the destructor, but nothing leaks: SQLite sets the statement
    // pointer to null when preparing fails.
    Statement(sqlite3* connection, const char* sql) : connection_(connection) {
        if (sqlite3_prepare_v2(connection, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            fail();
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
    void bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the string may go away before the
        // statement is stepped.
        sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    // True while there is a row; throws when the step fails.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            fail();
        return rc == SQLITE_ROW;
    }
    std::optional<std::string> text(int column) const {
        if (sqlite3_column_type(stmt_, column) == SQLITE_NULL)
            return std::nullopt;
        // The text is fetched before its byte count, because fetching may convert the value to
        // UTF-8 and change its length.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return std::string(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }

  private:
    // Reads the connection's latest error, so it must run before another call on the same
    // connection replaces it.
    [[noreturn]] void fail() const {
        throw SqliteError(sqlite3_errcode(connection_), sqlite3_errmsg(connection_));
    }

    sqlite3* connection_;
    sqlite3_stmt* stmt_ = nullptr;
};

struct FirstShop {
    std::int64_t id;
    std::optional<std::string> name;
};

// A shop whose name is null or empty still comes back with its id, which keepFormerShopNames needs
// to attach names to it.
std::optional<FirstShop> firstShopOf(sqlite3* connection) {
    if (!connection)
        return std::nullopt;
    try {
        Statement first(connection, "SELECT id, name FROM tenants ORDER BY id LIMIT 1");
        if (!first.step())
            return std::nullopt;
        auto name = first.text(1);
        if (name && name->empty())
            name.reset();
        return FirstShop{first.integer(0), std::move(name)};
    } catch (const SqliteError&) {
        return std::nullopt;
    }
}

}  // namespace

std::vector<std::string> ShopNames::all() const {
    std::vector<std::string> names;
    if (!current)
        return names;
    names.push_back(*current);
    // The search covers the current name too, so current "B" with former "A", "B", "A" gives "B",
    // "A".
    for (const std::string& name : former)
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    return names;
}

std::optional<std::string> shopNameOf(sqlite3* connection) {
    const auto shop = firstShopOf(connection);
    return shop ? shop->name : std::nullopt;
}

ShopNames shopNamesOf(sqlite3* connection) {
    const auto shop = firstShopOf(connection);
    if (!shop || !shop->name)
        return ShopNames();
    return ShopNames(shop->name, formerShopNamesOf(connection, shop->id));
}

std::vector<std::string> formerShopNamesOf(sqlite3* connection, std::int64_t tenantId) {
    std::vector<std::string> names;
    try {
        // Names noted with the same stamp tie on renamed_at, and the higher id then comes first.
        Statement former(connection,
                         "SELECT name FROM tenant_former_names WHERE tenant_id = ? "
                         "ORDER BY renamed_at DESC, id DESC");
        former.bind(1, tenantId);
        while (former.step())
            if (auto name = former.text(0); name && !name->empty())
                names.push_back(std::move(*name));
    } catch (const SqliteError&) {
        // A database from before renames were noted, or one that cannot be read: no former names.
        names.clear();
    }
    return names;
}

void rememberFormerShopName(sqlite3* connection, std::int64_t tenantId, const std::string& name,
                            const std::string& stamp) {
    Statement note(connection,
                   "INSERT INTO tenant_former_names (tenant_id, name, renamed_at) VALUES (?, ?, ?) "
                   "ON CONFLICT (tenant_id, name) DO UPDATE SET renamed_at = excluded.renamed_at");
    note.bind(1, tenantId);
    note.bind(2, name);
    note.bind(3, stamp);
    note.step();
}

void keepFormerShopNames(sqlite3* connection, const ShopNames& names, const std::string& stamp) {
    const auto shop = firstShopOf(connection);
    if (!shop)
        return;
    // This must run before the first note, since SQLite cannot prepare an INSERT into a table that
    // does not exist.
    Statement table(connection, std::string(formerShopNamesTable).c_str());
    table.step();
    // The oldest first, so that the name the replaced data had last is the latest.
    const std::vector<std::string> all = names.all();
    // A shop without a name differs from every entry, so all of them are noted.
    for (auto name = all.rbegin(); name != all.rend(); ++name)
        if (*name != shop->name)
            rememberFormerShopName(connection, shop->id, *name, stamp);
}

}  // namespace mw

// Db::prepareSchema, Db::migrate and Db::addColumnIfMissing: the layout of the shop database.
// There is no version number; which tables and columns exist is the only record of what a
// database already has, so every migration step is safe to run again.
#include "core/db/Db.h"
#include "core/db/SchemaStatements.h"
#include "core/db/SqlName.h"

#include <sqlite3.h>

#include <string>

namespace mw {

void Db::prepareSchema() {
    // A database without tenants is new (or empty): make the base tables, all or nothing.
    // One that has some base tables but no tenants fails on the first existing one and is
    // left as it was.
    const Json tenants = selectOne("SELECT name FROM sqlite_master WHERE type='table' AND name='tenants'");
    if (tenants.is_null()) {
        execute("BEGIN");
        try {
            for (std::string_view sql : baseSchemaStatements)
                execute(std::string(sql));
            execute("COMMIT");
        } catch (...) {
            // Some errors end the transaction by themselves; a ROLLBACK then has nothing to undo,
            // and its own failure must not hide the error that matters.
            if (!sqlite3_get_autocommit(handle_)) {
                try {
                    execute("ROLLBACK");
                } catch (...) {
                }
            }
            throw;
        }
    }
    migrate();
}

void Db::migrate() {
    // The supplier ledger was once kept as vendor_ledger. When both exist, neither is touched:
    // renaming one over the other would lose rows.
    const bool hasVendorLedger =
        !selectOne("SELECT name FROM sqlite_master WHERE type='table' AND name='vendor_ledger'").is_null();
    const bool hasSupplierLedger =
        !selectOne("SELECT name FROM sqlite_master WHERE type='table' AND name='supplier_ledger'").is_null();
    if (hasVendorLedger && !hasSupplierLedger) {
        execute("ALTER TABLE vendor_ledger RENAME TO supplier_ledger");
    }
    // The old index moves with a renamed table; supplier_ledger_supplier replaces it.
    execute("DROP INDEX IF EXISTS vendor_ledger_supplier");

    for (std::string_view sql : migrationStatements)
        execute(std::string(sql));
    execute(std::string(formerShopNamesTable));

    for (const AddedColumn& c : addedColumns) {
        addColumnIfMissing(std::string(c.table), std::string(c.column), std::string(c.type));
    }
    for (std::string_view sql : speedIndexes)
        execute(std::string(sql));
    for (std::string_view sql : keptSumsStatements)
        execute(std::string(sql));
    // The kept sums were once stored with row ids, each row's figures apart from its key. They
    // come from the sales alone, so that table is dropped and they are built afresh at the next
    // report; in one transaction, so that an open cut short leaves one layout or the other.
    if (scalar("SELECT COUNT(*) FROM pragma_table_list('kept_sums') WHERE schema = 'main' AND wr = 0")
            .get<int>() > 0) {
        transaction([&] {
            execute("DROP TABLE \"kept_sums\"");
            execute(std::string(keptSumsStatements[0]));
            execute("UPDATE \"kept_sums_state\" SET \"stale\" = 1 WHERE \"id\" = 1");
        });
    }
    for (std::string_view sql : catalogWritesStatements)
        execute(std::string(sql));
    for (const std::string& sql : catalogWriteTriggers())
        execute(sql);
}

void Db::addColumnIfMissing(const std::string& table, const std::string& column, const std::string& type) {
    // Table, column and type come from the program's fixed list, never from input.
    const Json columns = select("PRAGMA table_info(" + quotedSqlName(table) + ")");
    for (const Json& row : columns) {
        if (row.contains("name") && row["name"].is_string() && row["name"].get<std::string>() == column)
            return;
    }
    execute("ALTER TABLE " + quotedSqlName(table) + " ADD COLUMN " + quotedSqlName(column) + " " + type);
}

}  // namespace mw

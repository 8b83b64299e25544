#pragma once
// The statement texts of the shop database's layout: the base tables and indexes made once for
// a new database, and the idempotent statements that bring any older layout up to date.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

// 22 CREATE TABLE, then 10 CREATE [UNIQUE] INDEX; run together in one transaction.
extern const std::array<std::string_view, 32> baseSchemaStatements;

// 22 CREATE TABLE IF NOT EXISTS and 4 CREATE INDEX IF NOT EXISTS, run at every opening.
extern const std::array<std::string_view, 26> migrationStatements;

// The names a shop had before it was renamed, the time each was left behind: its older backups
// are sealed under them. Run after the migration statements; a restore also adds it to the
// copy it puts in place (core/db/backup/ShopNames.h).
extern const std::string_view formerShopNamesTable;

// A column that later layouts added to an existing table.
struct AddedColumn {
    std::string_view table;
    std::string_view column;
    std::string_view type;
};

// Added after the migration statements, in this order, when the table lacks them.
extern const std::array<AddedColumn, 8> addedColumns;

// Indexes that change no result and only speed up routes that were measured to need them.
// Their names begin "ix_" so that they stay apart from the layout's own indexes.
extern const std::array<std::string_view, 18> speedIndexes;

// The tables of the sums the reports keep per day, month and all time, with the triggers that
// note every change to a sale, its lines or its payments for them; run after the indexes.
extern const std::array<std::string_view, 13> keptSumsStatements;

// The catalogue's write token; then the triggers that draw it afresh on every catalogue write.
extern const std::array<std::string_view, 2> catalogWritesStatements;
std::vector<std::string> catalogWriteTriggers();

}  // namespace mw

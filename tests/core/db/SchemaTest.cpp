// The shop database's layout on new and older databases: tables, columns, indexes, keys and
// the upgrades of earlier layouts.
#include "core/db/Db.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using mw::Json;
using Columns = std::vector<std::string>;

// Every table of the current layout with its columns in order, typed out from the layout
// description (not from the statements) so that a slip in either shows.
const std::map<std::string, Columns>& expectedTables() {
    // Built on the first call and shared by reference afterwards. The map sorts by table name, so
    // loops visit tables alphabetically and not in the order typed here, while each column list
    // keeps its order and compares unequal if two columns swap places.
    static const std::map<std::string, Columns> tables = {
        {"personal_access_tokens",
         {"id", "tokenable_type", "tokenable_id", "name", "token", "abilities", "last_used_at", "expires_at",
          "created_at", "updated_at"}},
        {"tenants",
         {"id", "name", "subscription_tier", "tax_id", "enabled_modules", "is_deleted", "created_at",
          "updated_at", "currency_symbol", "currency_code", "address", "default_tax_rate", "logo_path",
          "receipt_header", "receipt_footer"}},
        {"branches", {"id", "tenant_id", "name", "address", "is_deleted", "created_at", "updated_at"}},
        {"roles", {"id", "tenant_id", "name", "permissions", "created_at", "updated_at"}},
        {"users",
         {"id", "name", "password", "remember_token", "created_at", "updated_at", "tenant_id", "branch_id",
          "role_id", "username", "is_deleted", "pin"}},
        {"categories", {"id", "tenant_id", "name", "is_deleted", "created_at", "updated_at"}},
        {"uoms", {"id", "tenant_id", "name", "is_deleted", "created_at", "updated_at"}},
        {"suppliers",
         {"id", "tenant_id", "name", "email", "phone", "address", "payable_balance", "is_deleted",
          "created_at", "updated_at"}},
        {"products",
         {"id", "tenant_id", "category_id", "name", "tax_class", "description", "generic_name", "brand_name",
          "strength", "dosage_form", "manufacturer", "is_controlled_substance", "is_deleted", "created_at",
          "updated_at"}},
        {"product_variants",
         {"id", "product_id", "uom_id", "supplier_id", "sku", "barcode", "variant_label", "cost_price",
          "sale_price", "wholesale_price", "is_deleted", "created_at", "updated_at"}},
        {"stock_batches",
         {"id", "branch_id", "product_variant_id", "supplier_id", "batch_number", "expiry_date",
          "quantity_received", "quantity_remaining", "unit_cost", "received_at", "is_deleted", "created_at",
          "updated_at"}},
        {"stock_levels",
         {"id", "branch_id", "product_variant_id", "quantity_on_hand", "reorder_level", "created_at",
          "updated_at"}},
        {"customers",
         {"id", "tenant_id", "name", "phone", "email", "address", "credit_limit", "credit_balance",
          "loyalty_points", "is_deleted", "created_at", "updated_at"}},
        {"sale_lines",
         {"id", "sale_id", "product_variant_id", "stock_batch_id", "quantity", "unit_price",
          "discount_amount", "tax_amount", "line_total", "modifiers", "sale_line_id"}},
        {"payments",
         {"id", "sale_id", "method", "amount", "reference", "paid_at", "created_at", "updated_at",
          "tendered"}},
        {"purchase_orders",
         {"id", "tenant_id", "branch_id", "supplier_id", "po_number", "status", "subtotal", "created_by",
          "is_deleted", "created_at", "updated_at"}},
        {"purchase_order_lines",
         {"id", "purchase_order_id", "product_variant_id", "quantity_ordered", "quantity_received",
          "unit_cost"}},
        {"stock_adjustments",
         {"id", "branch_id", "product_variant_id", "quantity_delta", "reason", "user_id", "created_at",
          "updated_at"}},
        {"shifts",
         {"id", "tenant_id", "branch_id", "user_id", "opened_at", "opening_float", "closed_at",
          "expected_cash", "counted_cash", "variance", "close_note", "created_at", "updated_at"}},
        {"cash_movements",
         {"id", "shift_id", "type", "amount", "reason", "user_id", "created_at", "updated_at"}},
        {"audit_logs",
         {"id", "tenant_id", "user_id", "approver_id", "action", "entity_type", "entity_id", "meta",
          "created_at", "updated_at"}},
        {"sales",
         {"id",
          "tenant_id",
          "branch_id",
          "customer_id",
          "cashier_id",
          "invoice_number",
          "order_type",
          "status",
          "subtotal",
          "tax_total",
          "discount_total",
          "grand_total",
          "sale_date",
          "is_deleted",
          "created_at",
          "updated_at",
          "sale_type",
          "parent_sale_id",
          "return_reason",
          "shift_id",
          "service_charge",
          "rounding",
          "points_earned",
          "points_spent",
          "credit_back",
          "cash_refund"}},
        // Tables of later layouts.
        {"vendors",
         {"id", "tenant_id", "name", "country", "website", "notes", "is_deleted", "created_at",
          "updated_at"}},
        {"product_extra", {"product_id", "track_serial", "warranty_months", "vendor_id"}},
        {"serial_numbers",
         {"id", "tenant_id", "product_id", "variant_id", "serial", "sale_id", "customer_id", "sold_at",
          "warranty_until", "status"}},
        {"gift_cards",
         {"id", "tenant_id", "code", "initial_amount", "balance", "is_active", "note", "issued_by",
          "created_at", "updated_at"}},
        {"gift_card_moves", {"id", "card_id", "kind", "amount", "sale_id", "created_at"}},
        {"supplier_meta",
         {"supplier_id", "contact_person", "tax_number", "terms_days", "credit_limit", "notes"}},
        {"supplier_ledger",
         {"id", "tenant_id", "supplier_id", "kind", "amount", "method", "reference", "note", "po_id",
          "entry_date", "user_id", "created_at"}},
        {"media", {"id", "tenant_id", "entity", "entity_id", "mime", "data", "created_at"}},
        {"shop_profile",
         {"tenant_id", "country_code", "language", "business_profile", "tax_name", "decimals", "decimal_sep",
          "group_sep", "group_style", "symbol_position", "symbol_space", "modules", "created_at",
          "updated_at"}},
        {"uom_meta", {"uom_id", "abbreviation", "unit_group", "base_uom_id", "factor"}},
        {"custom_fields",
         {"id", "tenant_id", "entity", "field_key", "label", "field_type", "options", "is_required",
          "on_receipt", "sort_order", "is_deleted", "created_at", "updated_at"}},
        {"custom_field_values", {"field_id", "entity_id", "value"}},
        {"app_settings", {"tenant_id", "key", "value"}},
        {"modifier_groups",
         {"id", "tenant_id", "name", "is_required", "is_multi", "max_choices", "sort_order", "is_deleted",
          "created_at", "updated_at"}},
        {"modifier_options", {"id", "group_id", "name", "price_delta", "sort_order", "is_deleted"}},
        {"product_modifier_groups", {"product_id", "group_id"}},
        {"dining_tables",
         {"id", "tenant_id", "name", "seats", "area", "is_deleted", "created_at", "updated_at"}},
        {"open_tabs",
         {"id", "tenant_id", "table_id", "label", "order_type", "covers", "note", "lines", "sent_count",
          "opened_by", "created_at", "updated_at"}},
        {"expenses",
         {"id", "tenant_id", "branch_id", "expense_date", "category", "amount", "note", "paid_by",
          "created_by", "is_deleted", "created_at", "updated_at"}},
        {"tax_classes",
         {"id", "tenant_id", "code", "name", "rate", "is_deleted", "created_at", "updated_at"}},
        {"promotions",
         {"id", "tenant_id", "name", "kind", "value", "buy_qty", "get_qty", "scope", "product_id",
          "category_id", "starts_on", "ends_on", "is_active", "is_deleted", "created_at", "updated_at"}},
        {"recipes", {"product_id", "ingredient_variant_id", "quantity"}},
        {"kept_sums", {"family", "tenant_id", "level", "period", "kind", "ref", "figures"}},
        {"kept_sums_queue", {"sale_id"}},
        {"kept_sums_state", {"id", "stale", "undated"}},
        {"tenant_former_names", {"id", "tenant_id", "name", "renamed_at"}},
        {"catalog_writes", {"id", "token"}},
    };
    return tables;
}

// ForeignKeysOfBaseTablesOnly walks this set and expects no foreign key on these tables. The names
// must match real tables: SQLite returns no rows for the keys of an unknown table, so a misspelt
// name would pass unnoticed. With the 22 base tables these 27 make up the 49 that the table test
// counts.
const std::set<std::string> kLaterTables = {"vendors",          "product_extra",
                                            "serial_numbers",   "gift_cards",
                                            "gift_card_moves",  "supplier_meta",
                                            "supplier_ledger",  "media",
                                            "shop_profile",     "uom_meta",
                                            "custom_fields",    "custom_field_values",
                                            "app_settings",     "modifier_groups",
                                            "modifier_options", "product_modifier_groups",
                                            "dining_tables",    "open_tabs",
                                            "expenses",         "tax_classes",
                                            "promotions",       "recipes",
                                            "kept_sums",        "kept_sums_queue",
                                            "kept_sums_state",  "tenant_former_names",
                                            "catalog_writes"};

// One index as SQLite should report it. The columns are in index order, which matters because a
// two-column index on tenant and date can serve a search by tenant alone but not one by date
// alone.
struct ExpectedIndex {
    std::string name;
    std::string table;
    bool unique;
    Columns columns;
};

// Holds the indexes that namedIndexes returns, so names starting with "ix_" do not belong here;
// those are listed in SpeedIndexesAreAddedOnEveryOpen. The vendor ledger test also compares its
// index count with the size of this list, so an entry added here changes what that test expects.
const std::vector<ExpectedIndex> kIndexes = {
    {"personal_access_tokens_tokenable_type_tokenable_id_index",
     "personal_access_tokens",
     false,
     {"tokenable_type", "tokenable_id"}},
    {"personal_access_tokens_token_unique", "personal_access_tokens", true, {"token"}},
    {"personal_access_tokens_expires_at_index", "personal_access_tokens", false, {"expires_at"}},
    {"users_tenant_id_username_unique", "users", true, {"tenant_id", "username"}},
    {"product_variants_barcode_unique", "product_variants", true, {"barcode"}},
    {"stock_batches_expiry_date_index", "stock_batches", false, {"expiry_date"}},
    {"stock_levels_branch_id_product_variant_id_unique",
     "stock_levels",
     true,
     {"branch_id", "product_variant_id"}},
    {"purchase_orders_tenant_id_po_number_unique", "purchase_orders", true, {"tenant_id", "po_number"}},
    {"audit_logs_tenant_id_created_at_index", "audit_logs", false, {"tenant_id", "created_at"}},
    {"sales_tenant_id_invoice_number_unique", "sales", true, {"tenant_id", "invoice_number"}},
    {"serial_numbers_lookup", "serial_numbers", false, {"tenant_id", "serial"}},
    {"supplier_ledger_supplier", "supplier_ledger", false, {"tenant_id", "supplier_id"}},
    {"expenses_by_date", "expenses", false, {"tenant_id", "expense_date"}},
    {"custom_fields_lookup", "custom_fields", false, {"tenant_id", "entity"}},
};

// Opens or creates the file without preparing any tables, so a test can look at or alter an older
// layout before it calls prepareSchema itself. Throws std::runtime_error if SQLite cannot open the
// file.
std::unique_ptr<mw::Db> openPlain(const std::filesystem::path& path) {
    sqlite3* handle = nullptr;
    const int rc =
        sqlite3_open_v2(path.string().c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands back a handle even when opening fails, and it has to be closed to free
    // its memory. Closing a null handle does nothing, so no extra check is needed.
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(handle);
        throw std::runtime_error("cannot open test database");
    }
    auto db = std::make_unique<mw::Db>(handle, std::nullopt);
    // SQLite keeps this setting per connection and not in the file, and it is normally off.
    // Without it on every open, the inserts and deletes that ForeignKeysAreEnforced expects to be
    // refused would go through.
    db->execute("PRAGMA foreign_keys = ON");
    return db;
}

Columns columnNames(mw::Db& db, const std::string& table) {
    Columns names;
    for (const Json& row : db.select("PRAGMA table_info(\"" + table + "\")")) {
        names.push_back(row["name"].get<std::string>());
    }
    return names;
}

// Leaves out sqlite_sequence, the table SQLite itself creates to remember the highest id of
// autoincrement tables, because it is not part of the shop's layout.
std::set<std::string> tableNames(mw::Db& db) {
    std::set<std::string> names;
    for (const Json& row :
         db.select("SELECT name FROM sqlite_master WHERE type='table' AND name <> 'sqlite_sequence'")) {
        names.insert(row["name"].get<std::string>());
    }
    return names;
}

// Maps index name to table name, leaving out two groups: the indexes SQLite makes by itself for
// unique and primary key constraints, and those starting with "ix_". In LIKE an underscore stands
// for any one character, so the second pattern escapes it; otherwise a name such as "ixa..." would
// be dropped too.
std::map<std::string, std::string> namedIndexes(mw::Db& db) {
    std::map<std::string, std::string> out;
    for (const Json& row :
         db.select("SELECT name, tbl_name FROM sqlite_master WHERE type='index' "
                   "AND name NOT LIKE 'sqlite_autoindex_%' AND name NOT LIKE 'ix\\_%' ESCAPE '\\'")) {
        out[row["name"].get<std::string>()] = row["tbl_name"].get<std::string>();
    }
    return out;
}

// Every schema object's text, to see that nothing changed.
std::map<std::string, std::string> schemaTexts(mw::Db& db) {
    // The key joins type and name, for example "table:sales", because a trigger may carry the same
    // name as a table and would otherwise overwrite its entry.
    std::map<std::string, std::string> out;
    for (const Json& row : db.select("SELECT type, name, sql FROM sqlite_master")) {
        // SQLite stores no text for the indexes it makes itself, so null becomes an empty string.
        // Such an index still has its entry, and its appearing or vanishing still makes two maps
        // differ.
        out[row["type"].get<std::string>() + ":" + row["name"].get<std::string>()] =
            row["sql"].is_null() ? "" : row["sql"].get<std::string>();
    }
    return out;
}

// GoogleTest builds a new fixture object for each test, so tests do not share a directory or a
// database. Within one test path() stays the same, which lets a test close its connection and open
// the same file again as a later start of the program would.
class SchemaTest : public ::testing::Test {
  protected:
    // Creates the file if it is missing, but does not empty one that is already there: it would be
    // opened and prepared with its rows. Tests that loop over several cases therefore remove the
    // file first.
    std::unique_ptr<mw::Db> freshDb() {
        auto db = openPlain(path());
        db->prepareSchema();
        return db;
    }
    std::filesystem::path path() const { return dir_ / "database.sqlite"; }

    // A shop with one branch and one user, enough for sales rows.
    static void seedShop(mw::Db& db) {
        // Parents go in before the rows that point to them, since foreign keys are checked on each
        // statement. The second shop has no branch and no user: it serves the checks across two
        // shops, and it can be deleted because nothing refers to it.
        db.execute("INSERT INTO tenants (id, name) VALUES (1, 'Shop'), (2, 'Other')");
        db.execute("INSERT INTO branches (id, tenant_id, name) VALUES (1, 1, 'Main')");
        db.execute(
            "INSERT INTO users (id, name, password, tenant_id, branch_id) VALUES (1, 'Ann', 'x', 1, 1)");
    }
    // Needs seedShop first, as the shop, branch and cashier with id 1 must exist. A null parent is
    // stored as NULL, which a foreign key does not check, so an ordinary sale passes. Totals,
    // status and type are left out on purpose to take the column defaults. The result is the new
    // row's id.
    static std::int64_t insertSale(mw::Db& db, const std::string& invoice, const Json& parent = nullptr) {
        return db.insert("sales", Json{{"tenant_id", 1},
                                       {"branch_id", 1},
                                       {"cashier_id", 1},
                                       {"invoice_number", invoice},
                                       {"sale_date", "2024-03-05 14:07:09"},
                                       {"parent_sale_id", parent}});
    }

    mwtest::TempDir dir_;
};

// Compares in both directions: the set of names catches a missing or an extra table, and the
// column lists catch a missing, extra or misplaced column.
TEST_F(SchemaTest, NewDatabaseHasEveryTableWithItsColumnsInOrder) {
    auto db = freshDb();
    std::set<std::string> expectedNames;
    for (const auto& [table, cols] : expectedTables())
        expectedNames.insert(table);
    // Adding a table means changing this number as well as the list: 22 base tables and 27 later
    // ones give 49. It stops the test at once if an entry was lost from the list.
    ASSERT_EQ(expectedTables().size(), 49u);
    EXPECT_EQ(tableNames(*db), expectedNames);

    for (const auto& [table, cols] : expectedTables()) {
        // Order counts here because an upgrade can only append columns. A new database must place
        // later columns last, so that it ends up with the same order as an upgraded one; see
        // MissingColumnsAreAddedAtTheEnd.
        EXPECT_EQ(columnNames(*db, table), cols) << table;
        // The kept sums' one state row says they are still to be built; the catalogue has its
        // one write token.
        const int rows = table == "kept_sums_state" || table == "catalog_writes" ? 1 : 0;
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM \"" + table + "\"").get<int>(), rows) << table;
    }
    EXPECT_EQ(db->scalar("SELECT stale FROM kept_sums_state"), 1);
    // The kept sums are read by their key alone: stored without row ids.
    EXPECT_EQ(db->scalar("SELECT wr FROM pragma_table_list('kept_sums') WHERE schema = 'main'"), 1);
}

// Checks in two passes. The map comparison finds missing, extra or misplaced indexes; the loop
// then checks what the map cannot show, the columns of each index and whether it is unique.
TEST_F(SchemaTest, NewDatabaseHasTheNamedIndexes) {
    auto db = freshDb();
    std::map<std::string, std::string> expected;
    for (const auto& ix : kIndexes)
        expected[ix.name] = ix.table;
    EXPECT_EQ(namedIndexes(*db), expected);

    for (const auto& ix : kIndexes) {
        // index_info lists the columns by their position in the index, so comparing vectors also
        // checks their order.
        Columns cols;
        for (const Json& row : db->select("PRAGMA index_info(\"" + ix.name + "\")")) {
            cols.push_back(row["name"].get<std::string>());
        }
        EXPECT_EQ(cols, ix.columns) << ix.name;
        // index_info does not tell whether an index is unique; only the list of the table's
        // indexes does. That list holds the table's other indexes too, so the wanted one is picked
        // out by name.
        const Json list = db->select("PRAGMA index_list(\"" + ix.table + "\")");
        bool found = false;
        for (const Json& row : list) {
            if (row["name"] == ix.name) {
                found = true;
                EXPECT_EQ(row["unique"].get<int>(), ix.unique ? 1 : 0) << ix.name;
            }
        }
        // Without the flag, an index absent from the list would never reach the check inside the
        // loop and the test would pass.
        EXPECT_TRUE(found) << ix.name;
    }
}

// One row of table_info as a test expects it, with the type in lower case. An empty dflt means
// that the column declares no default, which differs from a default of zero or of an empty string.
struct ColumnDecl {
    std::string table;
    std::string column;
    std::string type;
    bool notNull;
    std::optional<std::string> dflt;  // as SQLite reports it: without the parentheses of "default ('0')"
    // Zero for a column outside the primary key, otherwise its place in the key counted from one.
    // In app_settings tenant_id has 1 and key has 2, so the two together identify a row.
    int pk;
};

// Checks a selection of columns and not the whole layout, which the column lists above cover by
// name only. A change to a type or default of a column that is absent from this table will not
// fail here.
TEST_F(SchemaTest, DeclaredTypesNotNullAndDefaults) {
    const std::vector<ColumnDecl> cases = {
        {"tenants", "id", "integer", true, std::nullopt, 1},
        {"tenants", "subscription_tier", "varchar", true, "'starter'", 0},
        {"tenants", "currency_symbol", "varchar", true, "'$'", 0},
        {"tenants", "default_tax_rate", "numeric", true, "'0'", 0},
        {"tenants", "tax_id", "varchar", false, std::nullopt, 0},
        {"users", "is_deleted", "tinyint(1)", true, "'0'", 0},
        {"users", "tenant_id", "integer", false, std::nullopt, 0},
        {"stock_batches", "expiry_date", "date", false, std::nullopt, 0},
        {"customers", "loyalty_points", "integer", true, "'0'", 0},
        {"payments", "paid_at", "datetime", true, std::nullopt, 0},
        {"purchase_orders", "status", "varchar", true, "'draft'", 0},
        {"sale_lines", "line_total", "numeric", true, std::nullopt, 0},
        {"sales", "order_type", "varchar", true, "'retail'", 0},
        {"sales", "status", "varchar", true, "'completed'", 0},
        {"sales", "grand_total", "numeric", true, "'0'", 0},
        {"sales", "is_deleted", "tinyint(1)", true, "'0'", 0},
        {"sales", "sale_type", "varchar", true, "'sale'", 0},
        {"sales", "shift_id", "integer", false, std::nullopt, 0},
        {"sales", "service_charge", "numeric", true, "'0'", 0},
        {"sales", "rounding", "numeric", true, "'0'", 0},
        {"sales", "points_earned", "integer", true, "'0'", 0},
        {"sales", "points_spent", "integer", true, "'0'", 0},
        {"sales", "credit_back", "numeric", true, "'0'", 0},
        {"sales", "cash_refund", "numeric", false, std::nullopt, 0},
        {"product_extra", "product_id", "integer", true, std::nullopt, 1},
        {"product_extra", "track_serial", "tinyint(1)", true, "0", 0},
        {"product_extra", "vendor_id", "integer", false, std::nullopt, 0},
        {"sale_lines", "sale_line_id", "integer", false, std::nullopt, 0},
        {"gift_cards", "is_active", "tinyint(1)", true, "1", 0},
        {"shop_profile", "tenant_id", "integer", true, std::nullopt, 1},
        {"shop_profile", "decimals", "integer", true, "2", 0},
        {"shop_profile", "group_sep", "varchar", true, "','", 0},
        {"uom_meta", "factor", "numeric", true, "1", 0},
        {"media", "data", "blob", true, std::nullopt, 0},
        {"open_tabs", "order_type", "varchar", true, "'dine_in'", 0},
        {"dining_tables", "seats", "integer", true, "4", 0},
        {"app_settings", "tenant_id", "integer", true, std::nullopt, 1},
        {"app_settings", "key", "varchar", true, std::nullopt, 2},
        {"recipes", "ingredient_variant_id", "integer", true, std::nullopt, 2},
        {"expenses", "paid_by", "varchar", true, "'cash'", 0},
    };
    auto db = freshDb();
    for (const auto& c : cases) {
        const Json row =
            db->selectOne("SELECT type, \"notnull\", dflt_value, pk FROM pragma_table_info(?) WHERE name = ?",
                          Json::array({c.table, c.column}));
        // Stops at a column that does not exist, because the lines below read fields that a null
        // row does not have.
        ASSERT_FALSE(row.is_null()) << c.table << "." << c.column;
        // SQLite reports the standard type names (integer, text, blob) in capitals.
        std::string type = row["type"].get<std::string>();
        // The lambda takes an unsigned char because std::tolower is undefined for negative values,
        // which a plain char may hold.
        std::transform(type.begin(), type.end(), type.begin(),
                       [](unsigned char ch) { return std::tolower(ch); });
        EXPECT_EQ(type, c.type) << c.table << "." << c.column;
        EXPECT_EQ(row["notnull"].get<int>(), c.notNull ? 1 : 0) << c.table << "." << c.column;
        if (c.dflt) {
            // The default is reported as the text of its SQL expression, quotes included. So '0'
            // and 0 are different here: customers.loyalty_points expects the quoted form,
            // product_extra.track_serial the bare one.
            EXPECT_EQ(row["dflt_value"], *c.dflt) << c.table << "." << c.column;
        } else {
            EXPECT_TRUE(row["dflt_value"].is_null()) << c.table << "." << c.column;
        }
        EXPECT_EQ(row["pk"].get<int>(), c.pk) << c.table << "." << c.column;
    }

    // The sales table keeps its defaults in parentheses, as older databases declare them.
    const std::string sales =
        db->scalar("SELECT sql FROM sqlite_master WHERE name = 'sales'").get<std::string>();
    // table_info drops the parentheses around a default, so only the stored CREATE statement can
    // show them. The search is exact, down to spaces and quotes: a reformatted statement fails
    // here even if it means the same. Of these columns, service_charge alone is declared without
    // parentheses.
    for (const char* decl :
         {"\"order_type\" varchar not null default ('retail')",
          "\"status\" varchar not null default ('completed')", "\"subtotal\" numeric not null default ('0')",
          "\"is_deleted\" tinyint(1) not null default ('0')",
          "\"sale_type\" varchar not null default ('sale')",
          "\"service_charge\" numeric not null default '0'"}) {
        EXPECT_NE(sales.find(decl), std::string::npos) << decl;
    }
}

// The first half checks the values that the defaults produce in real rows, beyond their declared
// text; the second half checks how ids are given out.
TEST_F(SchemaTest, DefaultsStoreNumbersAndIdsAreNeverReused) {
    auto db = freshDb();
    seedShop(*db);
    const auto saleId = insertSale(*db, "INV-1");
    // The defaults are declared as the text '0', but numeric and tinyint(1) columns convert such
    // text to a number when it is stored. typeof shows the stored kind; if it were "text",
    // comparisons with numbers in SQL would give different results.
    const Json sale = db->selectOne(
        "SELECT typeof(subtotal) AS t, subtotal, order_type, status, sale_type, typeof(is_deleted) AS d, "
        "service_charge, rounding FROM sales WHERE id = ?",
        Json::array({saleId}));
    EXPECT_EQ(sale["t"], "integer");
    EXPECT_EQ(sale["subtotal"], 0);
    EXPECT_EQ(sale["order_type"], "retail");
    EXPECT_EQ(sale["status"], "completed");
    EXPECT_EQ(sale["sale_type"], "sale");
    EXPECT_EQ(sale["d"], "integer");
    EXPECT_EQ(sale["service_charge"], 0);
    EXPECT_EQ(sale["rounding"], 0);

    const Json tenant = db->selectOne(
        "SELECT subscription_tier, typeof(is_deleted) AS d, currency_code "
        "FROM tenants WHERE id = 2");
    EXPECT_EQ(tenant["subscription_tier"], "starter");
    EXPECT_EQ(tenant["d"], "integer");
    EXPECT_EQ(tenant["currency_code"], "USD");

    // Autoincrement: the id of a deleted last row is not handed out again.
    db->execute("DELETE FROM tenants WHERE id = 2");
    // Shops 1 and 2 were seeded and 2 is gone. A plain integer key would take the highest id left
    // plus one, which is 2 again; autoincrement remembers that 2 was used and gives 3. Old
    // references to a deleted shop thus never point to a new one.
    EXPECT_EQ(db->insert("tenants", Json{{"name", "Third"}}), 3);
}

TEST_F(SchemaTest, ForeignKeysOfBaseTablesOnly) {
    auto db = freshDb();
    // Turns the foreign keys of a table into a map from column to target and rules, for example
    // tenant_id to "tenants.id NO ACTION/NO ACTION", with the delete rule before the update rule.
    // NO ACTION is also what SQLite reports when a key declares no rule.
    auto refs = [&](const std::string& table) {
        std::map<std::string, std::string> out;
        for (const Json& row : db->select("SELECT \"from\", \"table\", \"to\", on_delete, on_update "
                                          "FROM pragma_foreign_key_list(?)",
                                          Json::array({table}))) {
            out[row["from"].get<std::string>()] =
                row["table"].get<std::string>() + "." + row["to"].get<std::string>() + " " +
                row["on_delete"].get<std::string>() + "/" + row["on_update"].get<std::string>();
        }
        return out;
    };
    const std::map<std::string, std::string> salesRefs = {
        {"tenant_id", "tenants.id NO ACTION/NO ACTION"},     {"branch_id", "branches.id NO ACTION/NO ACTION"},
        {"customer_id", "customers.id NO ACTION/NO ACTION"}, {"cashier_id", "users.id NO ACTION/NO ACTION"},
        {"parent_sale_id", "sales.id NO ACTION/NO ACTION"},  {"shift_id", "shifts.id NO ACTION/NO ACTION"},
    };
    // The whole map is compared, so a key too many fails just as a missing one does.
    // parent_sale_id points back into sales itself, which links a return to its sale.
    EXPECT_EQ(refs("sales"), salesRefs);
    // sale_line_id is a column of this table but is not in the map: it carries no foreign key, so
    // SQLite does not check what it holds.
    const std::map<std::string, std::string> lineRefs = {
        {"sale_id", "sales.id NO ACTION/NO ACTION"},
        {"product_variant_id", "product_variants.id NO ACTION/NO ACTION"},
        {"stock_batch_id", "stock_batches.id NO ACTION/NO ACTION"},
    };
    EXPECT_EQ(refs("sale_lines"), lineRefs);
    const std::map<std::string, std::string> userRefs = {
        {"tenant_id", "tenants.id NO ACTION/NO ACTION"},
        {"branch_id", "branches.id NO ACTION/NO ACTION"},
        {"role_id", "roles.id NO ACTION/NO ACTION"},
    };
    EXPECT_EQ(refs("users"), userRefs);
    // An empty map means that SQLite accepts rows in these tables whatever ids they hold. Other
    // tests rely on it, for example when they write ledger rows for supplier 7 without creating
    // that supplier.
    for (const auto& table : kLaterTables)
        EXPECT_TRUE(refs(table).empty()) << table;
}

// Relies on openPlain having switched the checks on. Each refused statement differs from an
// accepted one in the id it points to, so the failure can be put down to the foreign key.
TEST_F(SchemaTest, ForeignKeysAreEnforced) {
    auto db = freshDb();
    seedShop(*db);
    db->execute("INSERT INTO products (id, tenant_id, name) VALUES (1, 1, 'Tea')");
    db->execute("INSERT INTO product_variants (id, product_id) VALUES (1, 1)");
    const auto saleId = insertSale(*db, "INV-1");

    const std::string line =
        "INSERT INTO sale_lines (sale_id, product_variant_id, quantity, unit_price, line_total) "
        "VALUES (?, 1, 1, 2, 2)";
    db->execute(line, Json::array({saleId}));
    // There is one sale so far, so its id plus 100 cannot exist. The same statement has just
    // worked with the real id, which rules out a mistake in the statement itself.
    EXPECT_THROW(db->execute(line, Json::array({saleId + 100})), mw::SqliteError);
    EXPECT_THROW(insertSale(*db, "RET-1", saleId + 100), mw::SqliteError);
    EXPECT_NO_THROW(insertSale(*db, "RET-2", saleId));
    // A shop that branches and users point to cannot be deleted.
    EXPECT_THROW(db->execute("DELETE FROM tenants WHERE id = 1"), mw::SqliteError);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM tenants WHERE id = 1"), 1);
}

// Pairs the refusals with inserts that must be accepted, so that a constraint that is too wide
// shows up as well as one that is missing.
TEST_F(SchemaTest, UniqueConstraints) {
    auto db = freshDb();
    seedShop(*db);
    // The two products belong to different shops. Variants hold no shop id of their own, so
    // inserting under product 2 is how the test reaches the other shop.
    db->execute("INSERT INTO products (id, tenant_id, name) VALUES (1, 1, 'Tea'), (2, 2, 'Coffee')");
    // Any number of variants without a barcode.
    for (int i = 0; i < 3; ++i)
        db->execute("INSERT INTO product_variants (product_id) VALUES (1)");
    db->execute("INSERT INTO product_variants (product_id, barcode) VALUES (1, '400')");
    // The same barcode is refused in the same shop and in another one.
    EXPECT_THROW(db->execute("INSERT INTO product_variants (product_id, barcode) VALUES (1, '400')"),
                 mw::SqliteError);
    EXPECT_THROW(db->execute("INSERT INTO product_variants (product_id, barcode) VALUES (2, '400')"),
                 mw::SqliteError);
    // Three variants without a barcode and one with it make four; the two refused inserts have
    // added nothing.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM product_variants"), 4);

    // Invoice numbers are unique per shop.
    insertSale(*db, "INV-1");
    EXPECT_THROW(insertSale(*db, "INV-1"), mw::SqliteError);

    // Unique together and two-column primary keys of the later tables.
    db->execute("INSERT INTO gift_cards (tenant_id, code, initial_amount, balance) VALUES (1, 'G1', 5, 5)");
    // The same code is accepted here because the shop differs, and refused below where shop and
    // code both repeat. Barcodes above are stricter, as their index has no shop column.
    db->execute("INSERT INTO gift_cards (tenant_id, code, initial_amount, balance) VALUES (2, 'G1', 5, 5)");
    EXPECT_THROW(
        db->execute(
            "INSERT INTO gift_cards (tenant_id, code, initial_amount, balance) VALUES (1, 'G1', 5, 5)"),
        mw::SqliteError);
    // Both rows share shop 1 and differ in the key, which shows that the shop alone is not the
    // primary key. The insert below repeats the pair (1, 'a') and must fail.
    db->execute("INSERT INTO app_settings (tenant_id, \"key\", value) VALUES (1, 'a', 'x'), (1, 'b', 'y')");
    EXPECT_THROW(db->execute("INSERT INTO app_settings (tenant_id, \"key\", value) VALUES (1, 'a', 'z')"),
                 mw::SqliteError);
}

// The inner block ends the first connection before the file is opened again, so the comparison
// starts from what was really written to disk.
TEST_F(SchemaTest, PreparingAgainChangesNothing) {
    {
        auto db = freshDb();
        seedShop(*db);
        insertSale(*db, "INV-1");
    }
    auto db = openPlain(path());
    const auto before = schemaTexts(*db);
    // The first call covers opening an existing database and the second covers a repeat on the
    // same connection. Both must leave every table and index text as it was.
    db->prepareSchema();
    db->prepareSchema();
    EXPECT_EQ(schemaTexts(*db), before);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM sales"), 1);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM tenants"), 2);
    // A depth above zero would mean that prepareSchema left a transaction open, and later writes
    // on this connection would stay uncommitted.
    EXPECT_EQ(db->transactionDepth(), 0);
}

// Has the same twelve columns in the same order as supplier_ledger in expectedTables, so renaming
// the table is enough and no row has to be rewritten. Keep it as it is when supplier_ledger gains
// columns: it stands for the older layout.
const char* const kVendorLedger =
    "CREATE TABLE vendor_ledger (id integer primary key autoincrement not null, tenant_id integer not null, "
    "supplier_id integer not null, kind varchar not null, amount numeric not null, method varchar, "
    "reference varchar, note varchar, po_id integer, entry_date datetime not null, user_id integer, "
    "created_at datetime)";

// Builds the older layout by going backwards from a current one: supplier_ledger is dropped, which
// removes its index as well, and the table and index with the earlier names take its place.
TEST_F(SchemaTest, VendorLedgerIsRenamedWithItsRows) {
    {
        auto db = freshDb();
        db->execute("DROP TABLE supplier_ledger");
        db->execute(kVendorLedger);
        db->execute("CREATE INDEX vendor_ledger_supplier ON vendor_ledger (tenant_id, supplier_id)");
        db->execute(
            "INSERT INTO vendor_ledger (tenant_id, supplier_id, kind, amount, entry_date) VALUES "
            "(1, 7, 'bill', 120, '2024-03-05 10:00:00'), (1, 7, 'payment', 50, '2024-03-06 10:00:00')");
    }
    auto db = openPlain(path());
    db->prepareSchema();

    const auto tables = tableNames(*db);
    EXPECT_EQ(tables.count("vendor_ledger"), 0u);
    ASSERT_EQ(tables.count("supplier_ledger"), 1u);
    const Json rows = db->select("SELECT id, kind, amount FROM supplier_ledger ORDER BY id");
    // The ids 1 and 2 must survive along with the amounts, since other rows may refer to a ledger
    // entry by its id.
    EXPECT_EQ(rows,
              Json::parse(R"([{"id":1,"kind":"bill","amount":120},{"id":2,"kind":"payment","amount":50}])"));

    // Renaming a table in SQLite leaves the names of its indexes alone, so the index needs a step
    // of its own. The size check makes sure that the table does not end up with an index under
    // both names.
    const auto indexes = namedIndexes(*db);
    EXPECT_EQ(indexes.count("vendor_ledger_supplier"), 0u);
    EXPECT_EQ(indexes.at("supplier_ledger_supplier"), "supplier_ledger");
    EXPECT_EQ(indexes.size(), kIndexes.size());
}

// With the new name already taken a rename is impossible. The test fixes the outcome: no error, no
// merging and no dropping of either table.
TEST_F(SchemaTest, BothLedgersStayWhenBothExist) {
    {
        // The current layout already brings supplier_ledger, so adding the old table is enough to
        // have both. Suppliers 7 and 8 show afterwards which row came from which table.
        auto db = freshDb();
        db->execute(kVendorLedger);
        db->execute(
            "INSERT INTO vendor_ledger (tenant_id, supplier_id, kind, amount, entry_date) "
            "VALUES (1, 7, 'bill', 120, '2024-03-05 10:00:00')");
        db->execute(
            "INSERT INTO supplier_ledger (tenant_id, supplier_id, kind, amount, entry_date) "
            "VALUES (1, 8, 'bill', 30, '2024-03-05 10:00:00')");
    }
    auto db = openPlain(path());
    db->prepareSchema();
    const auto tables = tableNames(*db);
    EXPECT_EQ(tables.count("vendor_ledger"), 1u);
    EXPECT_EQ(tables.count("supplier_ledger"), 1u);
    EXPECT_EQ(db->scalar("SELECT supplier_id FROM vendor_ledger"), 7);
    EXPECT_EQ(db->scalar("SELECT supplier_id FROM supplier_ledger"), 8);
}

// Each case takes columns away from a current database, fills in rows, and then lets prepareSchema
// put the columns back. The checks cover the position of the columns, the values that were there
// before and the defaults for those that were not.
TEST_F(SchemaTest, MissingColumnsAreAddedAtTheEnd) {
    struct Case {
        std::vector<std::string> dropped;  // sales columns an older layout lacks
        Columns tail;                      // the last columns of sales afterwards
    };
    // Every older layout also lacks the kept figures of returns, added after those two.
    const Columns tail = {"shift_id",     "service_charge", "rounding",   "points_earned",
                          "points_spent", "credit_back",    "cash_refund"};
    // All cases end with the same tail although they start from different widths. Sales has 26
    // columns: dropping the four later figures leaves 22, without rounding 21, and without
    // service_charge too 20. As the missing columns are appended in a fixed order, the result is
    // the same.
    const std::vector<Case> cases = {
        {{"rounding"}, tail},
        {{"rounding", "service_charge"}, tail},
        {{}, tail},
    };
    for (const auto& c : cases) {
        // Decides both whether the older database can be given a service charge and which value is
        // expected at the end: the 5 written before the upgrade, or the default 0 of a column that
        // was just added.
        const bool hasServiceCharge =
            std::find(c.dropped.begin(), c.dropped.end(), "service_charge") == c.dropped.end();
        // The file of the previous case would otherwise be opened again, and seedShop would fail
        // on shop ids that already exist. The connection of the previous round has ended by now,
        // as it belongs to the loop body.
        std::filesystem::remove(path());
        {
            auto db = freshDb();
            for (const auto& col : c.dropped)
                db->execute("ALTER TABLE sales DROP COLUMN \"" + col + "\"");
            for (const char* col : {"points_earned", "points_spent", "credit_back", "cash_refund"})
                db->execute(std::string("ALTER TABLE sales DROP COLUMN \"") + col + "\"");
            db->execute("ALTER TABLE product_extra DROP COLUMN vendor_id");
            db->execute("ALTER TABLE sale_lines DROP COLUMN sale_line_id");
            // Rows go in after the columns are dropped, so they are written in the older layout.
            // insertSale works in every case because it names none of the dropped columns.
            seedShop(*db);
            insertSale(*db, "INV-1");
            db->execute("UPDATE sales SET subtotal = 9");
            if (hasServiceCharge)
                db->execute("UPDATE sales SET service_charge = 5");
            // No product with id 1 exists; the row is accepted because product_extra has no
            // foreign keys.
            db->execute(
                "INSERT INTO product_extra (product_id, track_serial, warranty_months) VALUES (1, 1, 12)");
        }
        auto db = openPlain(path());
        db->prepareSchema();
        const Columns cols = columnNames(*db, "sales");
        // Must hold before the next line, which steps back seven places from the end and would
        // leave the vector if it were shorter.
        ASSERT_EQ(cols.size(), 26u);
        EXPECT_EQ(Columns(cols.end() - 7, cols.end()), c.tail);
        EXPECT_EQ(columnNames(*db, "product_extra"), expectedTables().at("product_extra"));

        const Json sale = db->selectOne("SELECT subtotal, service_charge, rounding FROM sales");
        EXPECT_EQ(sale["subtotal"], 9);
        // A value that was present must not be reset to the default, and an added column must give
        // the default for rows written before it existed.
        EXPECT_EQ(sale["service_charge"], hasServiceCharge ? 5 : 0);
        EXPECT_EQ(sale["rounding"], 0);
        const Json extra = db->selectOne("SELECT warranty_months, vendor_id FROM product_extra");
        EXPECT_EQ(extra["warranty_months"], 12);
        // vendor_id is declared without a default and may be null, so older rows get null, which
        // is different from pointing to a vendor with id 0.
        EXPECT_TRUE(extra["vendor_id"].is_null());
        EXPECT_EQ(columnNames(*db, "sale_lines"), expectedTables().at("sale_lines"));
    }
}

TEST_F(SchemaTest, AddColumnIfMissingLeavesAnExistingColumn) {
    auto db = freshDb();
    const auto before = schemaTexts(*db);
    // The type given here differs from the declared numeric. Nothing may change all the same: the
    // name decides whether the column is there, and a different declaration does not alter it.
    db->addColumnIfMissing("sales", "rounding", "text");
    EXPECT_EQ(schemaTexts(*db), before);
    // SQLite adds a not null column only together with a default that is not null, since rows
    // already in the table need a value.
    db->addColumnIfMissing("vendors", "extra_note", "varchar not null default 'x'");
    EXPECT_EQ(columnNames(*db, "vendors").back(), "extra_note");
    EXPECT_EQ(db->scalar("SELECT dflt_value FROM pragma_table_info('vendors') WHERE name = 'extra_note'"),
              "'x'");
}

// The tables are stand-alone ones with just an id and a note, and tenants is missing.
// prepareSchema must throw and undo whatever it had done by then, so that the file is left as it
// was found.
TEST_F(SchemaTest, BaseTablesWithoutTenantsFailAndLeaveNothingBehind) {
    for (const std::string existing : {"personal_access_tokens", "users", "sales"}) {
        std::filesystem::remove(path());
        auto db = openPlain(path());
        db->execute("CREATE TABLE \"" + existing + "\" (id integer primary key, note text)");
        db->execute("INSERT INTO \"" + existing + "\" (note) VALUES ('kept')");
        EXPECT_THROW(db->prepareSchema(), mw::SqliteError) << existing;

        // Equality with a set of one name shows that tables created before the failure were rolled
        // back too.
        EXPECT_EQ(tableNames(*db), std::set<std::string>{existing}) << existing;
        EXPECT_TRUE(namedIndexes(*db).empty()) << existing;
        EXPECT_EQ(db->scalar("SELECT note FROM \"" + existing + "\""), "kept");
        // No transaction is left open: the connection keeps working.
        EXPECT_NE(sqlite3_get_autocommit(db->handle()), 0);
        EXPECT_EQ(db->transactionDepth(), 0);
        db->execute("CREATE TABLE scratch (x integer)");
    }
}

// Removing one index from a prepared database stands for a file made before that index existed.
// Preparing it again must bring the index back, although the tables themselves are complete.
TEST_F(SchemaTest, SpeedIndexesAreAddedOnEveryOpen) {
    auto db = freshDb();
    db->execute("DROP INDEX \"ix_purchase_order_lines_order\"");
    db->prepareSchema();
    const Json names = db->select(
        "SELECT name FROM sqlite_master WHERE type='index' AND name LIKE 'ix\\_%' ESCAPE '\\' "
        "ORDER BY name");
    // The arrays are compared element by element, so new names must go in at their sorted place. A
    // longer name follows the shorter one it starts with, as ix_sales_shop_date follows
    // ix_sales_shop. These names do not appear in kIndexes, because namedIndexes filters them out.
    EXPECT_EQ(names, (Json{{{"name", "ix_audit_logs_shop"}},
                           {{"name", "ix_gift_card_moves_card"}},
                           {{"name", "ix_open_tabs_table"}},
                           {{"name", "ix_payments_sale"}},
                           {{"name", "ix_products_shop_live_name"}},
                           {{"name", "ix_promotions_shop"}},
                           {{"name", "ix_purchase_order_lines_order"}},
                           {{"name", "ix_purchase_order_lines_variant"}},
                           {{"name", "ix_sale_lines_sale"}},
                           {{"name", "ix_sales_customer_date"}},
                           {{"name", "ix_sales_parent"}},
                           {{"name", "ix_sales_shift"}},
                           {{"name", "ix_sales_shop"}},
                           {{"name", "ix_sales_shop_date"}},
                           {{"name", "ix_shifts_user_open"}},
                           {{"name", "ix_stock_batches_branch_variant"}},
                           {{"name", "ix_stock_batches_live"}},
                           {{"name", "ix_tax_classes_code"}}}));
}

}  // namespace

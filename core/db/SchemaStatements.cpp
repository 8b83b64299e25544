/*
 * Holds the SQL that lays out the shop database, as lists that Db::prepareSchema and Db::migrate
 * run from first to last. The base list runs once, in one transaction, on a database without a
 * tenants table; the others run at every opening of the shop database, so they use IF NOT EXISTS,
 * OR IGNORE or a column check. Order matters: tables come before the columns, indexes and triggers
 * that use them. A foreign key may name a table created later, as sale_lines does with sales,
 * because SQLite does not look for the parent table when it creates the child.
 */
#include "core/db/SchemaStatements.h"

namespace mw {

// Defaults are kept exactly as older databases declare them ('0', ('0') or 0): the texts in
// sqlite_master are what an upgraded database already holds.
const std::array<std::string_view, 32> baseSchemaStatements = {
    "CREATE TABLE \"personal_access_tokens\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"tokenable_type\" varchar not null, "
    "\"tokenable_id\" integer not null, "
    "\"name\" text not null, "
    "\"token\" varchar not null, "
    "\"abilities\" text, "
    "\"last_used_at\" datetime, "
    "\"expires_at\" datetime, "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime)",

    "CREATE TABLE \"tenants\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"name\" varchar not null, "
    "\"subscription_tier\" varchar not null default 'starter', "
    "\"tax_id\" varchar, "
    "\"enabled_modules\" text, "
    "\"is_deleted\" tinyint(1) not null default '0', "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime, "
    "\"currency_symbol\" varchar not null default '$', "
    "\"currency_code\" varchar not null default 'USD', "
    "\"address\" varchar, "
    "\"default_tax_rate\" numeric not null default '0', "
    "\"logo_path\" varchar, "
    "\"receipt_header\" varchar, "
    "\"receipt_footer\" varchar)",

    "CREATE TABLE \"branches\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"tenant_id\" integer not null references \"tenants\"(\"id\"), "
    "\"name\" varchar not null, "
    "\"address\" varchar, "
    "\"is_deleted\" tinyint(1) not null default '0', "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime)",

    "CREATE TABLE \"roles\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"tenant_id\" integer not null references \"tenants\"(\"id\"), "
    "\"name\" varchar not null, "
    "\"permissions\" text, "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime)",

    "CREATE TABLE \"users\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"name\" varchar not null, "
    "\"password\" varchar not null, "
    "\"remember_token\" varchar, "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime, "
    "\"tenant_id\" integer references \"tenants\"(\"id\"), "
    "\"branch_id\" integer references \"branches\"(\"id\"), "
    "\"role_id\" integer references \"roles\"(\"id\"), "
    "\"username\" varchar, "
    "\"is_deleted\" tinyint(1) not null default '0', "
    "\"pin\" varchar)",

    "CREATE TABLE \"categories\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"tenant_id\" integer not null references \"tenants\"(\"id\"), "
    "\"name\" varchar not null, "
    "\"is_deleted\" tinyint(1) not null default '0', "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime)",

    "CREATE TABLE \"uoms\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"tenant_id\" integer not null references \"tenants\"(\"id\"), "
    "\"name\" varchar not null, "
    "\"is_deleted\" tinyint(1) not null default '0', "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime)",

    "CREATE TABLE \"suppliers\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"tenant_id\" integer not null references \"tenants\"(\"id\"), "
    "\"name\" varchar not null, "
    "\"email\" varchar, "
    "\"phone\" varchar, "
    "\"address\" varchar, "
    "\"payable_balance\" numeric not null default '0', "
    "\"is_deleted\" tinyint(1) not null default '0', "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime)",

    "CREATE TABLE \"products\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"tenant_id\" integer not null references \"tenants\"(\"id\"), "
    "\"category_id\" integer references \"categories\"(\"id\"), "
    "\"name\" varchar not null, "
    "\"tax_class\" varchar, "
    "\"description\" text, "
    "\"generic_name\" varchar, "
    "\"brand_name\" varchar, "
    "\"strength\" varchar, "
    "\"dosage_form\" varchar, "
    "\"manufacturer\" varchar, "
    "\"is_controlled_substance\" tinyint(1) not null default '0', "
    "\"is_deleted\" tinyint(1) not null default '0', "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime)",

    "CREATE TABLE \"product_variants\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"product_id\" integer not null references \"products\"(\"id\"), "
    "\"uom_id\" integer references \"uoms\"(\"id\"), "
    "\"supplier_id\" integer references \"suppliers\"(\"id\"), "
    "\"sku\" varchar, "
    "\"barcode\" varchar, "
    "\"variant_label\" varchar, "
    "\"cost_price\" numeric not null default '0', "
    "\"sale_price\" numeric not null default '0', "
    "\"wholesale_price\" numeric, "
    "\"is_deleted\" tinyint(1) not null default '0', "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime)",

    "CREATE TABLE \"stock_batches\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"branch_id\" integer not null references \"branches\"(\"id\"), "
    "\"product_variant_id\" integer not null references \"product_variants\"(\"id\"), "
    "\"supplier_id\" integer references \"suppliers\"(\"id\"), "
    "\"batch_number\" varchar, "
    "\"expiry_date\" date, "
    "\"quantity_received\" numeric not null default '0', "
    "\"quantity_remaining\" numeric not null default '0', "
    "\"unit_cost\" numeric not null default '0', "
    "\"received_at\" datetime, "
    "\"is_deleted\" tinyint(1) not null default '0', "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime)",

    "CREATE TABLE \"stock_levels\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"branch_id\" integer not null references \"branches\"(\"id\"), "
    "\"product_variant_id\" integer not null references \"product_variants\"(\"id\"), "
    "\"quantity_on_hand\" numeric not null default '0', "
    "\"reorder_level\" numeric not null default '0', "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime)",

    "CREATE TABLE \"customers\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"tenant_id\" integer not null references \"tenants\"(\"id\"), "
    "\"name\" varchar not null, "
    "\"phone\" varchar, "
    "\"email\" varchar, "
    "\"address\" varchar, "
    "\"credit_limit\" numeric not null default '0', "
    "\"credit_balance\" numeric not null default '0', "
    "\"loyalty_points\" integer not null default '0', "
    "\"is_deleted\" tinyint(1) not null default '0', "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime)",

    "CREATE TABLE \"sale_lines\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"sale_id\" integer not null references \"sales\"(\"id\"), "
    "\"product_variant_id\" integer not null references \"product_variants\"(\"id\"), "
    "\"stock_batch_id\" integer references \"stock_batches\"(\"id\"), "
    "\"quantity\" numeric not null, "
    "\"unit_price\" numeric not null, "
    "\"discount_amount\" numeric not null default '0', "
    "\"tax_amount\" numeric not null default '0', "
    "\"line_total\" numeric not null, "
    "\"modifiers\" text)",

    "CREATE TABLE \"payments\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"sale_id\" integer not null references \"sales\"(\"id\"), "
    "\"method\" varchar not null, "
    "\"amount\" numeric not null, "
    "\"reference\" varchar, "
    "\"paid_at\" datetime not null, "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime, "
    "\"tendered\" numeric)",

    "CREATE TABLE \"purchase_orders\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"tenant_id\" integer not null references \"tenants\"(\"id\"), "
    "\"branch_id\" integer not null references \"branches\"(\"id\"), "
    "\"supplier_id\" integer not null references \"suppliers\"(\"id\"), "
    "\"po_number\" varchar not null, "
    "\"status\" varchar not null default 'draft', "
    "\"subtotal\" numeric not null default '0', "
    "\"created_by\" integer not null references \"users\"(\"id\"), "
    "\"is_deleted\" tinyint(1) not null default '0', "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime)",

    "CREATE TABLE \"purchase_order_lines\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"purchase_order_id\" integer not null references \"purchase_orders\"(\"id\"), "
    "\"product_variant_id\" integer not null references \"product_variants\"(\"id\"), "
    "\"quantity_ordered\" numeric not null, "
    "\"quantity_received\" numeric not null default '0', "
    "\"unit_cost\" numeric not null)",

    "CREATE TABLE \"stock_adjustments\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"branch_id\" integer not null references \"branches\"(\"id\"), "
    "\"product_variant_id\" integer not null references \"product_variants\"(\"id\"), "
    "\"quantity_delta\" numeric not null, "
    "\"reason\" varchar not null, "
    "\"user_id\" integer not null references \"users\"(\"id\"), "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime)",

    "CREATE TABLE \"shifts\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"tenant_id\" integer not null references \"tenants\"(\"id\"), "
    "\"branch_id\" integer not null references \"branches\"(\"id\"), "
    "\"user_id\" integer not null references \"users\"(\"id\"), "
    "\"opened_at\" datetime not null, "
    "\"opening_float\" numeric not null default '0', "
    "\"closed_at\" datetime, "
    "\"expected_cash\" numeric, "
    "\"counted_cash\" numeric, "
    "\"variance\" numeric, "
    "\"close_note\" varchar, "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime)",

    "CREATE TABLE \"cash_movements\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"shift_id\" integer not null references \"shifts\"(\"id\"), "
    "\"type\" varchar not null, "
    "\"amount\" numeric not null, "
    "\"reason\" varchar not null, "
    "\"user_id\" integer not null references \"users\"(\"id\"), "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime)",

    "CREATE TABLE \"audit_logs\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"tenant_id\" integer not null references \"tenants\"(\"id\"), "
    "\"user_id\" integer references \"users\"(\"id\"), "
    "\"approver_id\" integer references \"users\"(\"id\"), "
    "\"action\" varchar not null, "
    "\"entity_type\" varchar, "
    "\"entity_id\" integer, "
    "\"meta\" text, "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime)",

    "CREATE TABLE \"sales\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"tenant_id\" integer not null references \"tenants\"(\"id\") on delete no action on update no action, "
    "\"branch_id\" integer not null references \"branches\"(\"id\") on delete no action on update no action, "
    "\"customer_id\" integer references \"customers\"(\"id\") on delete no action on update no action, "
    "\"cashier_id\" integer not null references \"users\"(\"id\") on delete no action on update no action, "
    "\"invoice_number\" varchar not null, "
    "\"order_type\" varchar not null default ('retail'), "
    "\"status\" varchar not null default ('completed'), "
    "\"subtotal\" numeric not null default ('0'), "
    "\"tax_total\" numeric not null default ('0'), "
    "\"discount_total\" numeric not null default ('0'), "
    "\"grand_total\" numeric not null default ('0'), "
    "\"sale_date\" datetime not null, "
    "\"is_deleted\" tinyint(1) not null default ('0'), "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime, "
    "\"sale_type\" varchar not null default ('sale'), "
    "\"parent_sale_id\" integer references \"sales\"(\"id\") on delete no action on update no action, "
    "\"return_reason\" varchar, "
    "\"shift_id\" integer references \"shifts\"(\"id\"))",

    "CREATE INDEX \"personal_access_tokens_tokenable_type_tokenable_id_index\" "
    "ON \"personal_access_tokens\" (\"tokenable_type\", \"tokenable_id\")",
    "CREATE UNIQUE INDEX \"personal_access_tokens_token_unique\" ON \"personal_access_tokens\" (\"token\")",
    "CREATE INDEX \"personal_access_tokens_expires_at_index\" ON \"personal_access_tokens\" (\"expires_at\")",
    "CREATE UNIQUE INDEX \"users_tenant_id_username_unique\" ON \"users\" (\"tenant_id\", \"username\")",
    "CREATE UNIQUE INDEX \"product_variants_barcode_unique\" ON \"product_variants\" (\"barcode\")",
    "CREATE INDEX \"stock_batches_expiry_date_index\" ON \"stock_batches\" (\"expiry_date\")",
    "CREATE UNIQUE INDEX \"stock_levels_branch_id_product_variant_id_unique\" "
    "ON \"stock_levels\" (\"branch_id\", \"product_variant_id\")",
    "CREATE UNIQUE INDEX \"purchase_orders_tenant_id_po_number_unique\" "
    "ON \"purchase_orders\" (\"tenant_id\", \"po_number\")",
    "CREATE INDEX \"audit_logs_tenant_id_created_at_index\" ON \"audit_logs\" (\"tenant_id\", "
    "\"created_at\")",
    "CREATE UNIQUE INDEX \"sales_tenant_id_invoice_number_unique\" ON \"sales\" (\"tenant_id\", "
    "\"invoice_number\")",
};

// Tables added by later layouts declare no foreign keys.
const std::array<std::string_view, 26> migrationStatements = {
    "CREATE TABLE IF NOT EXISTS \"vendors\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"tenant_id\" integer not null, "
    "\"name\" varchar not null, "
    "\"country\" varchar, "
    "\"website\" varchar, "
    "\"notes\" varchar, "
    "\"is_deleted\" tinyint(1) not null default 0, "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime)",

    "CREATE TABLE IF NOT EXISTS \"product_extra\" ("
    "\"product_id\" integer not null primary key, "
    "\"track_serial\" tinyint(1) not null default 0, "
    "\"warranty_months\" integer not null default 0)",

    "CREATE TABLE IF NOT EXISTS \"serial_numbers\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"tenant_id\" integer not null, "
    "\"product_id\" integer not null, "
    "\"variant_id\" integer not null, "
    "\"serial\" varchar not null, "
    "\"sale_id\" integer, "
    "\"customer_id\" integer, "
    "\"sold_at\" datetime, "
    "\"warranty_until\" datetime, "
    "\"status\" varchar not null default 'sold')",

    "CREATE INDEX IF NOT EXISTS \"serial_numbers_lookup\" ON \"serial_numbers\" (\"tenant_id\", \"serial\")",

    "CREATE TABLE IF NOT EXISTS \"gift_cards\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"tenant_id\" integer not null, "
    "\"code\" varchar not null, "
    "\"initial_amount\" numeric not null, "
    "\"balance\" numeric not null, "
    "\"is_active\" tinyint(1) not null default 1, "
    "\"note\" varchar, "
    "\"issued_by\" integer, "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime, "
    "UNIQUE (\"tenant_id\", \"code\"))",

    "CREATE TABLE IF NOT EXISTS \"gift_card_moves\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"card_id\" integer not null, "
    "\"kind\" varchar not null, "
    "\"amount\" numeric not null, "
    "\"sale_id\" integer, "
    "\"created_at\" datetime)",

    "CREATE TABLE IF NOT EXISTS \"supplier_meta\" ("
    "\"supplier_id\" integer not null primary key, "
    "\"contact_person\" varchar, "
    "\"tax_number\" varchar, "
    "\"terms_days\" integer not null default 0, "
    "\"credit_limit\" numeric not null default 0, "
    "\"notes\" text)",

    "CREATE TABLE IF NOT EXISTS \"supplier_ledger\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"tenant_id\" integer not null, "
    "\"supplier_id\" integer not null, "
    "\"kind\" varchar not null, "
    "\"amount\" numeric not null, "
    "\"method\" varchar, "
    "\"reference\" varchar, "
    "\"note\" varchar, "
    "\"po_id\" integer, "
    "\"entry_date\" datetime not null, "
    "\"user_id\" integer, "
    "\"created_at\" datetime)",

    "CREATE INDEX IF NOT EXISTS \"supplier_ledger_supplier\" "
    "ON \"supplier_ledger\" (\"tenant_id\", \"supplier_id\")",

    "CREATE TABLE IF NOT EXISTS \"media\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"tenant_id\" integer not null, "
    "\"entity\" varchar not null, "
    "\"entity_id\" integer not null, "
    "\"mime\" varchar not null, "
    "\"data\" blob not null, "
    "\"created_at\" datetime, "
    "UNIQUE (\"tenant_id\", \"entity\", \"entity_id\"))",

    "CREATE TABLE IF NOT EXISTS \"shop_profile\" ("
    "\"tenant_id\" integer not null primary key, "
    "\"country_code\" varchar, "
    "\"language\" varchar not null default 'en', "
    "\"business_profile\" varchar not null default 'general', "
    "\"tax_name\" varchar not null default 'Tax', "
    "\"decimals\" integer not null default 2, "
    "\"decimal_sep\" varchar not null default '.', "
    "\"group_sep\" varchar not null default ',', "
    "\"group_style\" varchar not null default 'standard', "
    "\"symbol_position\" varchar not null default 'before', "
    "\"symbol_space\" tinyint(1) not null default 0, "
    "\"modules\" text, "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime)",

    "CREATE TABLE IF NOT EXISTS \"uom_meta\" ("
    "\"uom_id\" integer not null primary key, "
    "\"abbreviation\" varchar, "
    "\"unit_group\" varchar, "
    "\"base_uom_id\" integer, "
    "\"factor\" numeric not null default 1)",

    "CREATE TABLE IF NOT EXISTS \"custom_fields\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"tenant_id\" integer not null, "
    "\"entity\" varchar not null, "
    "\"field_key\" varchar not null, "
    "\"label\" varchar not null, "
    "\"field_type\" varchar not null default 'text', "
    "\"options\" text, "
    "\"is_required\" tinyint(1) not null default 0, "
    "\"on_receipt\" tinyint(1) not null default 0, "
    "\"sort_order\" integer not null default 0, "
    "\"is_deleted\" tinyint(1) not null default 0, "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime)",

    "CREATE TABLE IF NOT EXISTS \"custom_field_values\" ("
    "\"field_id\" integer not null, "
    "\"entity_id\" integer not null, "
    "\"value\" text, "
    "PRIMARY KEY (\"field_id\", \"entity_id\"))",

    "CREATE TABLE IF NOT EXISTS \"app_settings\" ("
    "\"tenant_id\" integer not null, "
    "\"key\" varchar not null, "
    "\"value\" text, "
    "PRIMARY KEY (\"tenant_id\", \"key\"))",

    "CREATE TABLE IF NOT EXISTS \"modifier_groups\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"tenant_id\" integer not null, "
    "\"name\" varchar not null, "
    "\"is_required\" tinyint(1) not null default 0, "
    "\"is_multi\" tinyint(1) not null default 0, "
    "\"max_choices\" integer, "
    "\"sort_order\" integer not null default 0, "
    "\"is_deleted\" tinyint(1) not null default 0, "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime)",

    "CREATE TABLE IF NOT EXISTS \"modifier_options\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"group_id\" integer not null, "
    "\"name\" varchar not null, "
    "\"price_delta\" numeric not null default 0, "
    "\"sort_order\" integer not null default 0, "
    "\"is_deleted\" tinyint(1) not null default 0)",

    "CREATE TABLE IF NOT EXISTS \"product_modifier_groups\" ("
    "\"product_id\" integer not null, "
    "\"group_id\" integer not null, "
    "PRIMARY KEY (\"product_id\", \"group_id\"))",

    "CREATE TABLE IF NOT EXISTS \"dining_tables\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"tenant_id\" integer not null, "
    "\"name\" varchar not null, "
    "\"seats\" integer not null default 4, "
    "\"area\" varchar, "
    "\"is_deleted\" tinyint(1) not null default 0, "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime)",

    "CREATE TABLE IF NOT EXISTS \"open_tabs\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"tenant_id\" integer not null, "
    "\"table_id\" integer, "
    "\"label\" varchar, "
    "\"order_type\" varchar not null default 'dine_in', "
    "\"covers\" integer not null default 0, "
    "\"note\" varchar, "
    "\"lines\" text, "
    "\"sent_count\" integer not null default 0, "
    "\"opened_by\" integer, "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime)",

    "CREATE TABLE IF NOT EXISTS \"expenses\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"tenant_id\" integer not null, "
    "\"branch_id\" integer, "
    "\"expense_date\" date not null, "
    "\"category\" varchar not null, "
    "\"amount\" numeric not null, "
    "\"note\" varchar, "
    "\"paid_by\" varchar not null default 'cash', "
    "\"created_by\" integer, "
    "\"is_deleted\" tinyint(1) not null default 0, "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime)",

    "CREATE TABLE IF NOT EXISTS \"tax_classes\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"tenant_id\" integer not null, "
    "\"code\" varchar not null, "
    "\"name\" varchar not null, "
    "\"rate\" numeric not null default 0, "
    "\"is_deleted\" tinyint(1) not null default 0, "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime)",

    "CREATE TABLE IF NOT EXISTS \"promotions\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"tenant_id\" integer not null, "
    "\"name\" varchar not null, "
    "\"kind\" varchar not null, "
    "\"value\" numeric not null default 0, "
    "\"buy_qty\" integer, "
    "\"get_qty\" integer, "
    "\"scope\" varchar not null default 'all', "
    "\"product_id\" integer, "
    "\"category_id\" integer, "
    "\"starts_on\" date, "
    "\"ends_on\" date, "
    "\"is_active\" tinyint(1) not null default 1, "
    "\"is_deleted\" tinyint(1) not null default 0, "
    "\"created_at\" datetime, "
    "\"updated_at\" datetime)",

    "CREATE TABLE IF NOT EXISTS \"recipes\" ("
    "\"product_id\" integer not null, "
    "\"ingredient_variant_id\" integer not null, "
    "\"quantity\" numeric not null, "
    "PRIMARY KEY (\"product_id\", \"ingredient_variant_id\"))",

    "CREATE INDEX IF NOT EXISTS \"expenses_by_date\" ON \"expenses\" (\"tenant_id\", \"expense_date\")",
    "CREATE INDEX IF NOT EXISTS \"custom_fields_lookup\" ON \"custom_fields\" (\"tenant_id\", \"entity\")",
};

// Run by itself in Db::migrate, right after migrationStatements. The unique pair lets two shops
// hold the same former name but gives one shop a single row per name: a shop renamed from A to B,
// back to A and to B again leaves A twice, and a plain second insert of A would fail. Names are
// compared byte by byte, so a change of letter case makes a different name. No foreign key ties
// tenant_id to tenants, so SQLite does not check that the shop exists, and renamed_at has no
// default, so the writer must supply it.
const std::string_view formerShopNamesTable =
    "CREATE TABLE IF NOT EXISTS \"tenant_former_names\" ("
    "\"id\" integer primary key autoincrement not null, "
    "\"tenant_id\" integer not null, "
    "\"name\" varchar not null, "
    "\"renamed_at\" datetime not null, "
    "UNIQUE (\"tenant_id\", \"name\"))";

// Columns for tables that may already hold rows. New databases get them this way too, since the
// CREATE TABLE texts above leave them out. SQLite refuses to add a "not null" column without a
// default, so such an entry must carry one; stored rows then read that default. Nullable entries
// read null in older rows, which keeps "not recorded" apart from 0. Db::addColumnIfMissing
// compares the column name alone, with exact case: a type edited here does not reach a database
// that has the column, and a name whose case is changed would be added again and fail as a
// duplicate. Product_extra must exist first, so migrationStatements runs before this list.
const std::array<AddedColumn, 8> addedColumns = {{
    {"product_extra", "vendor_id", "integer"},
    {"sales", "service_charge", "numeric not null default '0'"},
    {"sales", "rounding", "numeric not null default '0'"},
    // The sold line a return line gives back; null on sold lines and on returns stored before.
    {"sale_lines", "sale_line_id", "integer"},
    // The customer's loyalty points a sale earned and spent; on a return, those it took back
    // from the customer and gave back. 0 on sales stored before they were kept.
    {"sales", "points_earned", "integer not null default '0'"},
    {"sales", "points_spent", "integer not null default '0'"},
    // A return's store credit taken off the customer's balance, and the part of its total paid
    // out of the drawer; null on returns stored before, which were all paid out of the drawer.
    {"sales", "credit_back", "numeric not null default '0'"},
    {"sales", "cash_refund", "numeric"},
}};

// IF NOT EXISTS compares names alone, so changed columns under an old name never reach a database
// that has the index; use a new name. Column order decides what a search can use:
// ix_sales_shop_date finds the shop, then the date range, and checks the last two columns inside
// the index. SQLite ends each entry with the row id, so ix_sales_shop yields a shop's sales in id
// order. ix_stock_batches_live serves only queries whose conditions imply its WHERE; its IS NULL
// term is 0 for dated batches and 1 for undated ones, so batches expiring in May, never and March
// come as March, May, never.
const std::array<std::string_view, 18> speedIndexes = {{
    // One order's lines (order page, receiving).
    R"(CREATE INDEX IF NOT EXISTS "ix_purchase_order_lines_order" ON "purchase_order_lines" ("purchase_order_id"))",
    // Last purchase of a variant (reorder suggestions).
    R"(CREATE INDEX IF NOT EXISTS "ix_purchase_order_lines_variant" ON "purchase_order_lines" ("product_variant_id"))",
    // The reports and the dashboard: a shop's sales of a range, their lines and their payments. Each
    // holds the columns those reads need, so a year of lines is read from the index alone.
    R"(CREATE INDEX IF NOT EXISTS "ix_sales_shop_date" ON "sales" ("tenant_id", "sale_date", "sale_type", "is_deleted"))",
    R"(CREATE INDEX IF NOT EXISTS "ix_sale_lines_sale" ON "sale_lines" ("sale_id", "product_variant_id", "quantity", "line_total", "tax_amount"))",
    R"(CREATE INDEX IF NOT EXISTS "ix_payments_sale" ON "payments" ("sale_id", "method", "amount"))",
    // The bill standing on a table (the tables list, opening a bill, deleting a table).
    R"(CREATE INDEX IF NOT EXISTS "ix_open_tabs_table" ON "open_tabs" ("tenant_id", "table_id"))",
    // A customer's latest sales (the customer's account).
    R"(CREATE INDEX IF NOT EXISTS "ix_sales_customer_date" ON "sales" ("customer_id", "sale_date"))",
    // A till's figures: its sales and returns with their totals, read from the index alone.
    R"(CREATE INDEX IF NOT EXISTS "ix_sales_shift" ON "sales" ("shift_id", "sale_type", "is_deleted", "grand_total"))",
    // The returns of a sale.
    R"(CREATE INDEX IF NOT EXISTS "ix_sales_parent" ON "sales" ("parent_sale_id"))",
    // The shop's newest sale, whose invoice number the next one follows.
    R"(CREATE INDEX IF NOT EXISTS "ix_sales_shop" ON "sales" ("tenant_id"))",
    // The live batches of a variant in a branch, which every sale line and write-off draws from.
    R"(CREATE INDEX IF NOT EXISTS "ix_stock_batches_branch_variant" ON "stock_batches" ("branch_id", "product_variant_id"))",
    // The batches a sale draws from, only those with stock left and in the order they are drawn,
    // so a variant's years of spent batches are neither read nor sorted.
    R"(CREATE INDEX IF NOT EXISTS "ix_stock_batches_live" ON "stock_batches" ("branch_id", "product_variant_id", "expiry_date" IS NULL, "expiry_date", "received_at") WHERE "is_deleted" = 0 AND "quantity_remaining" > 0)",
    // The cashier's open till, which every sale looks up, among the shop's years of closed ones.
    R"(CREATE INDEX IF NOT EXISTS "ix_shifts_user_open" ON "shifts" ("user_id", "closed_at"))",
    // The shop's promotions, which every sale reads, among those of other shops.
    R"(CREATE INDEX IF NOT EXISTS "ix_promotions_shop" ON "promotions" ("tenant_id", "is_deleted", "is_active"))",
    // A line's tax class by its code, which the sale looks up for every line.
    R"(CREATE INDEX IF NOT EXISTS "ix_tax_classes_code" ON "tax_classes" ("tenant_id", "code"))",
    // A gift card's moves, its history.
    R"(CREATE INDEX IF NOT EXISTS "ix_gift_card_moves_card" ON "gift_card_moves" ("card_id"))",
    // A shop's live products by name (the catalogue list), read in order without a sort.
    R"(CREATE INDEX IF NOT EXISTS "ix_products_shop_live_name" ON "products" ("tenant_id", "is_deleted", "name"))",
    // A shop's newest log rows (the activity page), read newest first without sorting years of them.
    R"(CREATE INDEX IF NOT EXISTS "ix_audit_logs_shop" ON "audit_logs" ("tenant_id", "id"))",
}};

// The first entry must stay first: Db::migrate recreates kept_sums from index 0. The state row
// must follow its table, as the triggers update that row and would change nothing without it. A
// sale must be inserted before its lines and payments: inserting sale 7 queues it, so its lines
// leave stale alone, while a line added once 7 has left the queue sets stale to 1. Moving a line
// or payment needs both sales queued to avoid that. IS NOT also notices changes to or from null,
// which <> would miss. A newly summed column must join the comparisons, under a new trigger name
// for existing databases.
const std::array<std::string_view, 13> keptSumsStatements =
    {
        {
            // One row per bucket (family of figures, shop, level: 0 all time, 1 UTC month, 2 UTC day; its
            // period) and key within it (kind, ref); the figures are a count and exact sums, packed.
            // Stored in key order without row ids, so that a bucket's rows are read in one walk
            // of one tree, their figures beside their keys.
            R"(CREATE TABLE IF NOT EXISTS "kept_sums" ("family" integer not null, "tenant_id" integer not null, "level" integer not null, "period" varchar not null, "kind" varchar not null, "ref" integer not null, "figures" blob not null, primary key ("family", "tenant_id", "level", "period", "kind", "ref")) WITHOUT ROWID)",
            // Sales written since the sums were last brought up to date.
            R"(CREATE TABLE IF NOT EXISTS "kept_sums_queue" ("sale_id" integer primary key not null))",
            // Whether the sums must be built afresh (a summed sale changed, or they were never built),
            // and
            // how many counted sales have a stored date that is not one (ranges then read every line).
            R"(CREATE TABLE IF NOT EXISTS "kept_sums_state" ("id" integer primary key not null check ("id" = 1), "stale" integer not null default 1, "undated" integer not null default 0))",
            // A shop that had no sums yet builds them at its first report.
            R"(INSERT OR IGNORE INTO "kept_sums_state" ("id", "stale", "undated") VALUES (1, 1, 0))",
            // A new sale is queued; a change to one already summed marks the sums for rebuilding.
            R"(CREATE TRIGGER IF NOT EXISTS "kept_sums_sale_added" AFTER INSERT ON "sales" BEGIN INSERT OR IGNORE INTO "kept_sums_queue" ("sale_id") VALUES (NEW."id"); END)",
            R"(CREATE TRIGGER IF NOT EXISTS "kept_sums_sale_changed" AFTER UPDATE ON "sales" WHEN OLD."id" IS NOT NEW."id" OR ((OLD."tenant_id" IS NOT NEW."tenant_id" OR OLD."sale_type" IS NOT NEW."sale_type" OR OLD."is_deleted" IS NOT NEW."is_deleted" OR OLD."sale_date" IS NOT NEW."sale_date" OR OLD."cashier_id" IS NOT NEW."cashier_id" OR OLD."grand_total" IS NOT NEW."grand_total" OR OLD."discount_total" IS NOT NEW."discount_total") AND NOT EXISTS (SELECT 1 FROM "kept_sums_queue" WHERE "sale_id" = OLD."id")) BEGIN UPDATE "kept_sums_state" SET "stale" = 1 WHERE "id" = 1; END)",
            R"(CREATE TRIGGER IF NOT EXISTS "kept_sums_sale_removed" AFTER DELETE ON "sales" WHEN NOT EXISTS (SELECT 1 FROM "kept_sums_queue" WHERE "sale_id" = OLD."id") BEGIN UPDATE "kept_sums_state" SET "stale" = 1 WHERE "id" = 1; END)",
            R"(CREATE TRIGGER IF NOT EXISTS "kept_sums_line_added" AFTER INSERT ON "sale_lines" WHEN NOT EXISTS (SELECT 1 FROM "kept_sums_queue" WHERE "sale_id" = NEW."sale_id") BEGIN UPDATE "kept_sums_state" SET "stale" = 1 WHERE "id" = 1; END)",
            R"(CREATE TRIGGER IF NOT EXISTS "kept_sums_line_changed" AFTER UPDATE ON "sale_lines" WHEN (OLD."sale_id" IS NOT NEW."sale_id" OR OLD."product_variant_id" IS NOT NEW."product_variant_id" OR OLD."quantity" IS NOT NEW."quantity" OR OLD."line_total" IS NOT NEW."line_total" OR OLD."tax_amount" IS NOT NEW."tax_amount") AND (NOT EXISTS (SELECT 1 FROM "kept_sums_queue" WHERE "sale_id" = OLD."sale_id") OR NOT EXISTS (SELECT 1 FROM "kept_sums_queue" WHERE "sale_id" = NEW."sale_id")) BEGIN UPDATE "kept_sums_state" SET "stale" = 1 WHERE "id" = 1; END)",
            R"(CREATE TRIGGER IF NOT EXISTS "kept_sums_line_removed" AFTER DELETE ON "sale_lines" WHEN NOT EXISTS (SELECT 1 FROM "kept_sums_queue" WHERE "sale_id" = OLD."sale_id") BEGIN UPDATE "kept_sums_state" SET "stale" = 1 WHERE "id" = 1; END)",
            R"(CREATE TRIGGER IF NOT EXISTS "kept_sums_payment_added" AFTER INSERT ON "payments" WHEN NOT EXISTS (SELECT 1 FROM "kept_sums_queue" WHERE "sale_id" = NEW."sale_id") BEGIN UPDATE "kept_sums_state" SET "stale" = 1 WHERE "id" = 1; END)",
            R"(CREATE TRIGGER IF NOT EXISTS "kept_sums_payment_changed" AFTER UPDATE ON "payments" WHEN (OLD."sale_id" IS NOT NEW."sale_id" OR OLD."method" IS NOT NEW."method" OR OLD."amount" IS NOT NEW."amount") AND (NOT EXISTS (SELECT 1 FROM "kept_sums_queue" WHERE "sale_id" = OLD."sale_id") OR NOT EXISTS (SELECT 1 FROM "kept_sums_queue" WHERE "sale_id" = NEW."sale_id")) BEGIN UPDATE "kept_sums_state" SET "stale" = 1 WHERE "id" = 1; END)",
            R"(CREATE TRIGGER IF NOT EXISTS "kept_sums_payment_removed" AFTER DELETE ON "payments" WHEN NOT EXISTS (SELECT 1 FROM "kept_sums_queue" WHERE "sale_id" = OLD."sale_id") BEGIN UPDATE "kept_sums_state" SET "stale" = 1 WHERE "id" = 1; END)",
        }};

// The table comes before its row, and both before the triggers of catalogWriteTriggers. The row is
// essential: those triggers update id 1, so without it a write would change no token and raise no
// error. OR IGNORE keeps the stored token when the database is opened again, so opening alone does
// not make the catalogue look changed. The check on id holds the table to one row. Eight random
// bytes become 16 hexadecimal characters; tokens can be compared for equality but have no order,
// so they cannot tell which of two states is newer.
const std::array<std::string_view, 2> catalogWritesStatements = {{
    // A token drawn afresh by every write to the products, their variants, extras and vendors
    // (and back to its old value when the write is rolled back): equal tokens mean an unchanged
    // catalogue, so what is worked out from it may be kept while the token stays.
    R"(CREATE TABLE IF NOT EXISTS "catalog_writes" ("id" integer primary key not null check ("id" = 1), "token" varchar not null))",
    R"(INSERT OR IGNORE INTO "catalog_writes" ("id", "token") VALUES (1, hex(randomblob(8))))",
}};

// Builds one trigger for each pairing of table and event, 4 times 3, so 12 statements. SQLite
// triggers run per row: an update of 200 products draws 200 tokens, of which the last stays, while
// a statement that matches no row leaves the token as it was. An update that writes the same
// values back still draws a new one, so a different token does not prove that the contents differ.
// The new token belongs to the same transaction as the write, so other connections see both at its
// commit.
std::vector<std::string> catalogWriteTriggers() {
    // The tables whose writes change the token. CREATE TRIGGER fails on a missing table, and
    // product_extra and vendors come from migrationStatements, so that list must have run. Writes
    // to other tables, such as categories, suppliers or stock_levels, leave the token alone, so a
    // result kept under it must not depend on them. A name added here gets its triggers at the
    // next opening of the shop database. Names are placed between quotes without escaping, so they
    // must contain no double quote.
    static const char* const tables[] = {"products", "product_variants", "product_extra", "vendors"};
    // The first word goes into the trigger's name, the second is the SQL event. Changing a first
    // word would leave the old trigger in existing databases and add a second one beside it,
    // because IF NOT EXISTS looks at the name alone. For the same reason, a new trigger body needs
    // a new name, or a drop of the old trigger, to reach databases that already have it.
    static const char* const events[][2] = {
        {"added", "INSERT"}, {"changed", "UPDATE"}, {"removed", "DELETE"}};
    std::vector<std::string> out;
    for (const char* table : tables) {
        for (const auto& [name, event] : events) {
            // Starting from a std::string makes each + join text; two bare C strings cannot be
            // added. For product_extra and the second event this gives a trigger named
            // catalog_writes_product_extra_changed that runs AFTER UPDATE ON "product_extra" and
            // gives row 1 of catalog_writes a new token.
            out.push_back(std::string("CREATE TRIGGER IF NOT EXISTS \"catalog_writes_") + table + "_" + name +
                          "\" AFTER " + event + " ON \"" + table +
                          "\" BEGIN UPDATE \"catalog_writes\" SET \"token\" = hex(randomblob(8)) WHERE "
                          "\"id\" = 1; END");
        }
    }
    return out;
}

}  // namespace mw

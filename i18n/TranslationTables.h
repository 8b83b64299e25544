#pragma once
// The per-language tables behind mw::tr: each language's fixed map, then the shared rows
// (English, Spanish, Urdu, Hindi, Bengali) on top, so a row wins over the fixed map.
#include <QHash>
#include <QString>

#include <array>
#include <map>
#include <vector>

namespace mw {

using TranslationTable = QHash<QString, QString>;
using TranslationRow = std::array<const char*, 5>;  // en, es, ur, hi, bn
using TranslationFixedMaps = std::map<QString, std::vector<std::pair<const char*, const char*>>>;

class TranslationTables {
  public:
    // Built on first use from the program's data; kept for the life of the process.
    static const TranslationTables& instance();

    TranslationTables(const TranslationFixedMaps& fixedMaps, const std::vector<TranslationRow>& rows);

    // Null when the language has no table (English) or the table lacks the text.
    const QString* find(const QString& language, const QString& text) const;
    const TranslationTable* table(const QString& language) const;

  private:
    std::map<QString, TranslationTable> tables_;
};

// The program's data (TranslationFixedMapData.cpp, TranslationRowData.cpp).
const TranslationFixedMaps& translationFixedMaps();
const std::vector<TranslationRow>& translationRows();
// The navigation frame, command palette and manual screen (NavigationTranslationRows.cpp).
const std::vector<TranslationRow>& navigationTranslationRows();
const std::vector<TranslationRow>& customerTranslationRows();
// The Inventory page and its dialogs (InventoryTranslationRows.cpp).
const std::vector<TranslationRow>& inventoryTranslationRows();
// Open bills at the till and kitchen tickets (OpenBillTranslationRows.cpp).
const std::vector<TranslationRow>& openBillTranslationRows();
// The till's sell screen (SellTranslationRows.cpp).
const std::vector<TranslationRow>& sellTranslationRows();
// The dining tables dialog (TablesTranslationRows.cpp).
const std::vector<TranslationRow>& tablesTranslationRows();
// Taking payment, approval, the sale-complete dialog and held sales (PaymentTranslationRows.cpp).
const std::vector<TranslationRow>& paymentTranslationRows();
// The sales history page and its return dialog (SalesHistoryTranslationRows.cpp).
const std::vector<TranslationRow>& salesHistoryTranslationRows();
// The till's status line and reports, the cart's counts and the customers page (TillTranslationRows.cpp).
const std::vector<TranslationRow>& tillTranslationRows();
// Receipts, printing and exports (DocumentTranslationRows.cpp).
const std::vector<TranslationRow>& documentTranslationRows();
// The shop setup's business types (SetupTranslationRows.cpp).
const std::vector<TranslationRow>& setupTranslationRows();

// Purchase orders, the new-order and receive dialogs and the low stock list (PurchasingTranslationRows.cpp).
const std::vector<TranslationRow>& purchasingTranslationRows();
// Suppliers, their editor, payments and credit notes, and the payables report (SuppliersTranslationRows.cpp).
const std::vector<TranslationRow>& suppliersTranslationRows();
// The sizes-and-colours maker and the barcode labels screen (ProductToolsTranslationRows.cpp).
const std::vector<TranslationRow>& productToolsTranslationRows();
// The dashboard, the activity and tills pages (DashboardTranslationRows.cpp).
const std::vector<TranslationRow>& dashboardTranslationRows();
// The reports hub, the range bars, the range reports and the expenses page (ReportsTranslationRows.cpp).
const std::vector<TranslationRow>& reportsTranslationRows();
// Staff, roles and the role editor (StaffTranslationRows.cpp).
const std::vector<TranslationRow>& staffTranslationRows();
// Tax rates, promotions, extra fields, menu options and dining tables (SettingsPagesTranslationRows.cpp).
const std::vector<TranslationRow>& settingsPagesTranslationRows();
// The settings page, its panels, backups and printers (SettingsTranslationRows.cpp).
const std::vector<TranslationRow>& settingsTranslationRows();
// The region table's countries, currencies, taxes and notes (RegionTranslationRows.cpp).
const std::vector<TranslationRow>& regionTranslationRows();
// The backend's own sentences, the system's network errors and the till notes the program
// writes (BackendTranslationRows.cpp).
const std::vector<TranslationRow>& backendTranslationRows();
// Texts with more than one meaning, under their contexts (ContextTranslationRows.cpp).
const std::vector<TranslationRow>& contextTranslationRows();

}  // namespace mw

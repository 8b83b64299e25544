#pragma once
// The Products tab of the Inventory page: the catalogue as a table with a search and filters
// by category, vendor and stock, price, margin and stock per product, and the ways to add and
// edit products and to adjust their stock.
#include "app/tables/RecordTable.h"
#include "app/tables/RecordTableModel.h"
#include "core/values/Json.h"
#include "screens/backoffice/products/ProductsScreenState.h"

#include <QFont>
#include <QWidget>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

class QVBoxLayout;
class QComboBox;
class QLabel;
class QStackedWidget;

namespace mw {

class ListPage;
class ProductRowDelegate;
class RecordTable;
class SearchField;

class ProductsScreen : public QWidget {
    Q_OBJECT

  public:
    explicit ProductsScreen(QWidget* parent = nullptr);

    const ProductsScreenState& state() const { return state_; }
    ListPage* page() const { return page_; }
    RecordTable* table() const { return table_; }
    // The products the table shows now, in order.
    std::vector<const CatalogProduct*> shownProducts() const;

    void reload();
    // The product dialog (none adds a product), then the save; returns when done.
    void showProductDialog(const std::optional<CatalogProduct>& product);
    // The stock adjustment dialog of the product's first variant; nothing without a variant.
    void openStockCorrection(const CatalogProduct& product);
    // The sizes-and-colours maker; the list reloads when it has made its items.
    void openVariantsMaker();
    // The barcode labels screen; nothing follows when it closes.
    void openLabels();

  protected:
    // Shown again (its tab chosen again), the list reads afresh; the first showing takes the
    // load the screen started when it was made.
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The list's page: the filters and buttons above the table or its "No matches".
    QWidget* rowsView();
    SearchField* addFilters(QWidget* filters);
    QWidget* actionsBar(QWidget* view);
    std::vector<RecordTableColumn> tableColumns() const;
    QWidget* resultsView(QWidget* view);
    QComboBox* filterDropDown(const char* name);
    void refreshRows();
    void rowTapped(int row);
    // Lower rows and tighter gaps on a short screen, so more products are in view.
    void fitToHeight();

    ProductsScreenState state_;
    std::vector<ProductRowCells> cells_;       // per product, made when the list is taken in
    std::vector<RecordTableModel::Row> rows_;  // per product, made with the cells, until the table takes them
    RecordTableCellWidths widths_;             // of rows_, measured with them
    // The font the rows are measured in, handed from the window's thread to the worker.
    struct RowsFont {
        std::mutex lock;
        QFont font;
    };
    std::shared_ptr<RowsFont> rowsFont_ = std::make_shared<RowsFont>();
    bool vendorColumn_ = false;  // the rows have the vendor column
    // Whether the latest request read the vendors, for the worker that makes its rows.
    std::shared_ptr<std::atomic<bool>> withVendors_ = std::make_shared<std::atomic<bool>>(false);
    std::vector<int> shown_;  // indexes into the products
    ListPage* page_ = nullptr;
    RecordTable* table_ = nullptr;
    ProductRowDelegate* delegate_ = nullptr;
    QStackedWidget* results_ = nullptr;
    QLabel* count_ = nullptr;
    QVBoxLayout* rowsColumn_ = nullptr;
    bool shownBefore_ = false;
};

}  // namespace mw

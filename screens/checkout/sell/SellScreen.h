#pragma once
// The till: the "Checkout" tab with the catalogue (search and scan field, category chips, the
// product grid) beside the cart panel, and the "Sales History" tab. Until the catalogue has
// loaded it shows a progress indicator, a failed load shows the error with Retry, and with no
// open till it shows the page that opens one.
//
// F2 goes to the search field, F4 pays and F8 holds the sale (both only with lines in the
// cart), wherever the focus is inside the screen.
#include "screens/checkout/sell/CartPanel.h"
#include "screens/checkout/sell/SellScreenState.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace mw {

class AppState;
class CategoryChips;
class ProductGridModel;
class ProductTileDelegate;
class SectionTabs;

// What the screen's buttons and keys run. The till's other features fill these in; a button
// whose action is not there is disabled.
struct SellActions {
    std::function<void(const CatalogProduct&)> addToCart;
    std::function<void(const QString& code)> lookupBarcode;
    std::function<void()> completeSale;
    std::function<void()> holdSale;
    std::function<void()> showHeldSales;
    std::function<void()> showSaleDiscountDialog;
    std::function<void()> showSplitPaymentDialog;
    std::function<void()> printQuotation;
    std::function<void()> pickTableTab;
    std::function<void()> sendToKitchen;
    std::function<void()> reprintKitchenTickets;
    std::function<void()> leaveTabOpen;
    std::function<void()> attachCustomer;
    // Asks for a new price preview after a change of the sale (the customer removed).
    std::function<void()> schedulePreview;
    // The cart's lines as the panel shows them; none: a plain list of names and quantities.
    std::function<QWidget*(SellScreenState& state)> cartLines;
    // The sale's figures for the totals block; none: the lines' own sum, less the discount.
    std::function<CartTotalsRows(const SellScreenState& state)> totals;
};

class SellScreen : public QWidget {
    Q_OBJECT

  public:
    enum class View { Loading, Error, OpenTill, Selling };

    explicit SellScreen(QWidget* parent = nullptr);
    ~SellScreen() override;

    SellScreenState& state() { return *state_; }
    SellActions& actions() { return actions_; }
    View view() const { return view_; }

    // Shows the state as it is now (the state's changed() and the app state's run it).
    void refresh();
    QLineEdit* searchField() const { return search_; }
    QListView* grid() const { return grid_; }
    ProductGridModel* gridModel() const { return model_; }
    CartPanel* cartPanel() const { return cart_; }

    // Gives the focus back to the scan field (while selling, with no dialog open), so the next
    // scan and F2/F4/F8 reach the till after a button or a dialog had it.
    void focusScanField();

    // The header title of the cart panel for the state.
    static QString cartTitle(const SellScreenState& state);

  private:
    QWidget* makeCheckoutTab();
    QWidget* makeSellingView();
    void showView(View view);
    void refreshCatalog();
    void refreshGrid();
    void refreshCart();
    void refreshTillCard();
    void layoutGrid();
    void runAction(const std::function<void()>& action, bool refocus = true);
    bool eventFilter(QObject* watched, QEvent* event) override;

    AppState& appState_;
    SellScreenState* state_ = nullptr;
    SellActions actions_;
    View view_ = View::Loading;

    SectionTabs* tabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QStackedWidget* checkout_ = nullptr;
    QWidget* loading_ = nullptr;
    QWidget* error_ = nullptr;
    QWidget* openTill_ = nullptr;
    QWidget* selling_ = nullptr;

    QVBoxLayout* tillSlot_ = nullptr;
    QWidget* tillCard_ = nullptr;
    QString tillCardKey_;
    QLineEdit* search_ = nullptr;
    CategoryChips* chips_ = nullptr;
    QToolButton* bigButtons_ = nullptr;
    QStackedWidget* gridStack_ = nullptr;
    QListView* grid_ = nullptr;
    QLabel* noMatch_ = nullptr;
    ProductGridModel* model_ = nullptr;
    ProductTileDelegate* delegate_ = nullptr;
    CartPanel* cart_ = nullptr;
    const void* modelCatalog_ = nullptr;
    std::size_t modelCatalogSize_ = 0;
};

}  // namespace mw

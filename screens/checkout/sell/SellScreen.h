#pragma once
// The till: the "Checkout" tab with the catalogue (search and scan field, category chips, the
// product grid) beside the cart panel, and the "Sales History" tab. Until the catalogue has
// loaded it shows a progress indicator, a failed load shows the error with Retry, and with no
// open till it shows the page that opens one.
//
// F2 goes to the search field, F4 pays and F8 holds the sale (both only with lines in the
// cart), wherever the focus is inside the screen.
//
// The sale in progress is the signed-in user's, not the screen's: a screen that closes leaves
// it with the app state (its bill saved first), and the next one shows it again, priced anew.
// At sign-out and at the window's close the app state holds it.
#include "screens/checkout/sell/CartPanel.h"
#include "screens/checkout/sell/SellScreenState.h"

#include <QWidget>

#include <functional>
#include <map>

class QLabel;
class QLayout;
class QLineEdit;
class QListView;
class QModelIndex;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace mw {

class AppState;
class CartController;
struct KeptSale;
class CategoryChips;
class ListPage;
class OpenBillController;
class PaymentController;
class ProductGridModel;
class ProductTileDelegate;
class SectionTabs;

class SellScreen : public QWidget {
    Q_OBJECT

  public:
    enum class View { Loading, Error, OpenTill, Selling };

    explicit SellScreen(QWidget* parent = nullptr);
    ~SellScreen() override;

    SellScreenState& state() { return *state_; }
    // The till's features, made with the screen in the order they depend on each other.
    OpenBillController& openBill() { return *openBill_; }
    CartController& cart() { return *cartController_; }
    PaymentController& payment() { return *payment_; }
    View view() const { return view_; }

    // Shows the whole state as it is now (a change of the shop's settings runs it); each change
    // of a part of it runs only the view that shows that part.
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

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QWidget* makeCheckoutTab();
    // The selling view from the left: the catalogue column (the till's card, the search row,
    // the category chips and the product grid), then the cart panel.
    QWidget* makeSellingView();
    QWidget* makeCatalogColumn(QWidget* parent);
    QLayout* makeSearchRow(QWidget* catalogue, int inset);
    QLayout* makeChipsRow(QWidget* catalogue, int inset);
    QWidget* makeProductGrid(QWidget* catalogue);
    QWidget* makeCartPanel(QWidget* parent);
    void addTileToCart(const QModelIndex& index);
    void runCartButton(const QString& key);
    void showView(View view);
    View wantedView() const;
    // The view the state asks for; coming to the selling view brings its parts up to date.
    void refreshView();
    void refreshSellingParts();
    void refreshCatalog();
    void refreshGrid();
    void refreshCart();
    // The cart's title and its customer.
    void refreshCartHeader();
    void refreshTillCard();
    void layoutGrid();
    void attachCustomer();
    void runAction(const std::function<void()>& action, bool refocus = true);
    // The sale as the app state keeps it; nothing while it is being completed, since a sale
    // stored is never offered again.
    KeptSale saleInHand(bool billUnsaved) const;
    void takeBackKeptSale();
    // Sign-out and the window's close: the sale goes to the app state, which holds it.
    void leaveSaleWithUser();
    bool eventFilter(QObject* watched, QEvent* event) override;

    AppState& appState_;
    SellScreenState* state_ = nullptr;
    OpenBillController* openBill_ = nullptr;
    CartController* cartController_ = nullptr;
    PaymentController* payment_ = nullptr;
    View view_ = View::Loading;

    SectionTabs* tabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QStackedWidget* checkout_ = nullptr;
    ListPage* catalogPage_ = nullptr;
    QWidget* openTill_ = nullptr;
    QWidget* selling_ = nullptr;

    QVBoxLayout* tillSlot_ = nullptr;
    QWidget* tillCard_ = nullptr;
    int tillCardVersion_ = -1;  // the till's shift the card was made from
    QLineEdit* search_ = nullptr;
    CategoryChips* chips_ = nullptr;
    QToolButton* bigButtons_ = nullptr;
    QStackedWidget* gridStack_ = nullptr;
    QListView* grid_ = nullptr;
    QLabel* noMatch_ = nullptr;
    ProductGridModel* model_ = nullptr;
    ProductTileDelegate* delegate_ = nullptr;
    CartPanel* cart_ = nullptr;
    // What each of the cart panel's buttons runs, by its key.
    std::map<QString, std::function<void()>> cartActions_;
};

}  // namespace mw

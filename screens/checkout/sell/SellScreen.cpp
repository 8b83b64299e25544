/*
 * Builds the checkout page and ties the sale's state to the widgets that show it. Taps, keys and
 * scans go through runAction to the cart, bill and payment controllers. Signals from the state,
 * the till and the shop then call the refresh methods, which redraw from the state. One view
 * stands in front at a time (catalogue progress, opening a till, or selling), and most refreshes
 * do nothing unless it is the selling view, which catches up when it returns. The sale itself
 * outlives the screen: it is handed to the app state on leaving and taken back by the constructor.
 */
#include "screens/checkout/sell/SellScreen.h"

#include "app/kit/ListPage.h"
#include "app/state/AppState.h"
#include "app/state/PictureStore.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/feedback/SnackBar.h"
#include "app/widgets/lists/SectionTabs.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/checkout/cart/CartController.h"
#include "screens/checkout/complete/PaymentController.h"
#include "screens/checkout/customers/CustomerPickerDialog.h"
#include "screens/checkout/giftcards/GiftCardsScreen.h"
#include "screens/checkout/held/HeldSaleActions.h"
#include "screens/checkout/history/SalesHistoryScreen.h"
#include "screens/checkout/openbill/OpenBillController.h"
#include "screens/checkout/quotation/QuotationActions.h"
#include "screens/checkout/sell/CategoryChips.h"
#include "screens/checkout/sell/ProductGridModel.h"
#include "screens/checkout/sell/ProductTileDelegate.h"
#include "screens/checkout/sell/SellIcons.h"
#include "screens/checkout/till/CashMovementDialog.h"
#include "screens/checkout/till/CloseTillDialog.h"
#include "screens/checkout/till/OpenTillScreen.h"
#include "screens/checkout/till/TillReportDialog.h"
#include "screens/checkout/till/TillStatusCard.h"
#include "screens/checkout/warranty/WarrantyCheckScreen.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace mw {

namespace {

// The page in place of the selling view while the user has no open till.
QWidget* openTillPage(AppState& appState, const QString& currencySymbol, QWidget* parent) {
    return new OpenTillScreen(appState, currencySymbol, parent);
}

// The line above the catalogue while a till is open. Its dialogs run from the screen's event
// loop, not inside the card's click: closing or moving cash replaces the card meanwhile.
QWidget* tillStatusCard(const Json& shift, SellScreen& screen, QWidget* parent) {
    // The screen can be deleted before the zero timer fires or while a dialog is open, so the
    // pointer is checked both before the dialog opens and again before the focus goes back to the
    // scan field.
    QPointer<SellScreen> self(&screen);
    auto later = [self](std::function<void(SellScreen&)> open) {
        return [self, open] {
            QTimer::singleShot(0, self, [self, open] {
                if (!self)
                    return;
                open(*self);
                if (self)
                    self->focusScanField();
            });
        };
    };
    // The warranty and gift card actions stay unset when the shop lacks their module; the other
    // three are set for every shop.
    TillStatusActions actions;
    if (screen.state().appState().shop().hasModule(QStringLiteral("serials")))
        actions.onWarranty = later([](SellScreen& s) { showWarrantyCheckDialog(&s); });
    if (screen.state().appState().shop().hasModule(QStringLiteral("gift_cards")))
        actions.onGiftCards = later([](SellScreen& s) { showGiftCardsDialog(&s); });
    actions.onXReport =
        later([](SellScreen& s) { showTillReport(&s, s.state().appState().till().currentShift()); });
    actions.onCashInOut = later(
        [](SellScreen& s) { showCashMovementDialog(&s, s.state().appState(), s.state().currencySymbol); });
    actions.onCloseTill =
        later([](SellScreen& s) { showCloseTillDialog(&s, s.state().appState(), s.state().currencySymbol); });
    return new TillStatusCard(shift, std::move(actions), parent);
}

}  // namespace

// The count is of cart lines, not of quantities. Three lines without a bill give "Current sale · 3
// items"; the same lines on a bill whose table_name is "T4" give "T4 · 3", and with no lines the
// title stands alone.
QString SellScreen::cartTitle(const SellScreenState& state) {
    const std::size_t n = state.cart.size();
    if (!state.hasOpenTab())
        return n == 0 ? mw::tr("Current sale")
                      : mw::tr("Current sale") + QStringLiteral(" · ") +
                            mw::trCount(static_cast<long long>(n), "{n} item", "{n} items");
    QString title;
    // The table's name wins over the label. A key that is missing, not a string or empty is passed
    // over, and the type is tested before get_ref because get_ref throws on a value of another
    // type.
    for (const char* key : {"table_name", "label"}) {
        auto it = state.openTab.find(key);
        if (it != state.openTab.end() && it->is_string() && !it->get_ref<const std::string&>().empty()) {
            title = QString::fromStdString(it->get<std::string>());
            break;
        }
    }
    if (title.isEmpty())
        title = mw::tr("Open bill");
    return n == 0 ? title : title + QStringLiteral(" · ") + QString::number(n);
}

SellScreen::SellScreen(QWidget* parent) : QWidget(parent), appState_(AppState::instance()) {
    setObjectName(QStringLiteral("sellScreen"));
    state_ = new SellScreenState(appState_, this);
    // The bill first: each change of the cart saves it, and paying asks the cart for the
    // backend's figures. A bill picked at Tables is priced again like any other change.
    openBill_ = new OpenBillController(*this);
    cartController_ = new CartController(*this, *openBill_);
    payment_ = new PaymentController(*this, *cartController_);
    connect(openBill_, &OpenBillController::tableBillOpened, cartController_,
            &CartController::schedulePreview);
    // This needs the controllers, since it may schedule a bill save and does schedule a price
    // check. It fills the state before the views are connected, so the restored sale is first
    // shown by the refresh at the end of the constructor or, if another view is in front then,
    // when selling begins.
    takeBackKeptSale();
    // After the bill's own last save, which the bill's controller connected first.
    connect(&appState_, &AppState::signingOut, this, &SellScreen::leaveSaleWithUser);
    connect(&appState_, &AppState::closing, this, &SellScreen::leaveSaleWithUser);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);
    pages_ = new QStackedWidget(this);
    tabs_ = new SectionTabs(pages_, {mw::tr("Checkout"), mw::tr("Sales History")}, QMargins(), this);
    column->addWidget(tabs_);
    pages_->addWidget(makeCheckoutTab());
    auto* history = new SalesHistoryScreen(pages_);
    history->setObjectName(QStringLiteral("salesHistoryTab"));
    pages_->addWidget(history);
    pages_->setCurrentIndex(0);
    column->addWidget(pages_, 1);

    // Each view listens to what it shows: the cart to the sale, its header to the customer, the
    // grid to its filter, the till's card to the till; the catalogue may change the view.
    connect(state_, &SellScreenState::cartChanged, this, &SellScreen::refreshCart);
    connect(state_, &SellScreenState::customerChanged, this, &SellScreen::refreshCartHeader);
    connect(state_, &SellScreenState::gridChanged, this, &SellScreen::refreshGrid);
    // The model is filled before the view is chosen, so the selling view comes forward with its
    // products in place. While the catalogue is loading or has failed, refreshCatalog returns at
    // once and only the view changes.
    connect(state_, &SellScreenState::catalogChanged, this, [this] {
        refreshCatalog();
        refreshView();
    });
    // The tiles read the figures from the catalogue as they paint.
    connect(state_, &SellScreenState::stockChanged, this, [this] {
        if (grid_)
            grid_->viewport()->update();
    });
    connect(history, &SalesHistoryScreen::stockReturned, state_, &SellScreenState::refreshStock);
    // The view is settled first because the card is refreshed only in the selling view. When the
    // change has just brought that view forward, the card is already built and the second call
    // stops at its version check.
    connect(&appState_.till(), &TillState::shiftChanged, this, [this] {
        refreshView();
        refreshTillCard();
    });
    connect(&appState_.shop(), &ShopState::changed, this, &SellScreen::refresh);
    connect(&PictureStore::of(appState_), &PictureStore::changed, this, [this] {
        if (grid_)
            grid_->viewport()->update();
    });

    auto shortcut = [this](Qt::Key key, std::function<void()> run) {
        auto* s = new QShortcut(QKeySequence(key), this);
        // The key works only while the focus is in this screen or one of its children, so the same
        // keys stay free for other windows.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, [this, run] { runAction(run); });
    };
    shortcut(Qt::Key_F2, [this] {
        if (search_ && search_->isVisible()) {
            search_->setFocus(Qt::ShortcutFocusReason);
            search_->selectAll();
        }
    });
    // A shortcut does not pass through the Pay button, so its disabled state gives no protection
    // here and the empty cart is tested again.
    shortcut(Qt::Key_F4, [this] {
        if (!state_->cart.empty())
            payment_->completeSale();
    });
    shortcut(Qt::Key_F8, [this] {
        if (!state_->cart.empty())
            holdSale(*this);
    });
    state_->setCatalogPage(catalogPage_);
    refresh();
}

SellScreen::~SellScreen() {
    // The open bill's pending save runs now and the sale stays with the user; the price check
    // is dropped.
    const bool billSaved = openBill_->flushTabSave();
    // The sale is handed over only if the app state this screen was built with is still the
    // current instance; at shutdown it may already be gone.
    if (AppState::instanceOrNull() == &appState_)
        appState_.keepSale(saleInHand(!billSaved));
    state_->dispose();
    // The features go before the state they work on, which is the first child to be deleted:
    // a kitchen print still running clears its busy flag in the state as it ends.
    disconnect(state_, nullptr, this, nullptr);
    delete openBill_;
    delete payment_;
    delete cartController_;
    state_->previewTimer = nullptr;  // it went with the cart's price check
}

// Copies the sale into a form that can outlive the screen. While a sale is being completed it
// returns an empty one, so lines that are being paid for do not come back later as an unpaid cart.
KeptSale SellScreen::saleInHand(bool billUnsaved) const {
    KeptSale sale;
    if (state_->completingSale)
        return sale;
    sale.lines = state_->cart;
    sale.saleDiscount = state_->saleDiscount;
    if (state_->customer)
        sale.customer = state_->customer->toJson();
    sale.splitPayments = state_->splitPayments;
    sale.openBill = state_->openTab;
    // The flag counts only with a bill in hand: without one there is nothing to save again,
    // whatever the flush answered.
    sale.billUnsaved = billUnsaved && state_->hasOpenTab();
    return sale;
}

// Puts the kept sale straight into the state's fields and then asks for prices. A customer that is
// not a JSON object, as when none was chosen, leaves the sale without one.
void SellScreen::takeBackKeptSale() {
    std::optional<KeptSale> kept = appState_.takeKeptSale();
    if (!kept)
        return;
    state_->cart = std::move(kept->lines);
    state_->saleDiscount = kept->saleDiscount;
    if (kept->customer.is_object())
        state_->customer = Customer::fromJson(kept->customer);
    state_->splitPayments = std::move(kept->splitPayments);
    state_->openTab = std::move(kept->openBill);
    // A bill whose last save failed is saved again; its prices, like any cart's, are asked anew.
    if (kept->billUnsaved)
        openBill_->scheduleTabSave();
    cartController_->schedulePreview();
}

// The order matters: the flush tells whether the bill still needs saving, the copy records that
// with the lines, and only then is the state cleared. Clearing first would keep an empty sale.
// During completion nothing is kept or cleared.
void SellScreen::leaveSaleWithUser() {
    if (state_->completingSale)
        return;
    const bool billSaved = openBill_->flushTabSave();
    appState_.keepSale(saleInHand(!billSaved));
    state_->clearSale();
}

// The customer picker of the till: a pick becomes the sale's customer; Cancel changes nothing.
void SellScreen::attachCustomer() {
    // The screen may be gone by the time the picker returns, so no member is touched before this
    // pointer is checked.
    QPointer<SellScreen> self(this);
    std::optional<Customer> picked = CustomerPickerDialog::pick(this, appState_.api());
    if (!self || !picked)
        return;
    state_->customer = std::move(picked);
    state_->updateCustomer();
    // The customer can affect the prices, so they are asked for again. Going through runAction
    // shows a failure to the cashier and returns the focus to the scan field.
    runAction([this] { cartController_->schedulePreview(); });
}

QWidget* SellScreen::makeCheckoutTab() {
    checkout_ = new QStackedWidget;
    checkout_->setObjectName(QStringLiteral("checkoutViews"));

    // The catalogue's progress and failure; once it is in, the selling view or the page that
    // opens a till takes its place.
    catalogPage_ = new ListPage(QStringLiteral("catalogLoading"), checkout_);
    catalogPage_->setViews(mw::tr("Could not load the catalog."), nullptr, nullptr);
    checkout_->addWidget(catalogPage_);

    // The page for opening a till is not built here: showView adds it to this stack when it is
    // wanted and deletes it when it is left.
    selling_ = makeSellingView();
    checkout_->addWidget(selling_);
    return checkout_;
}

QWidget* SellScreen::makeSellingView() {
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("sellingView"));
    auto* row = new QHBoxLayout(view);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // The stretch gives the catalogue all the spare width while the cart keeps its own, so
    // resizing the window changes the grid's columns.
    row->addWidget(makeCatalogColumn(view), 1);
    row->addWidget(makeCartPanel(view));
    return view;
}

QWidget* SellScreen::makeCatalogColumn(QWidget* parent) {
    auto* catalogue = new QWidget(parent);
    catalogue->setObjectName(QStringLiteral("catalogColumn"));
    auto* column = new QVBoxLayout(catalogue);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Starts empty; refreshTillCard puts the card in and takes it out as the till changes.
    tillSlot_ = new QVBoxLayout;
    // The grid's tiles stand half a gap inside its edges; the rows above line up with them.
    const int inset = ProductTileDelegate::gap / 2;
    tillSlot_->setContentsMargins(inset, 0, inset, 12);
    column->addLayout(tillSlot_);

    column->addLayout(makeSearchRow(catalogue, inset));
    column->addSpacing(12);
    column->addLayout(makeChipsRow(catalogue, inset));
    // The tiles already stand half a gap inside the grid, so 12 - 6 = 6 pixels here plus those 6
    // make the same 12 that separate the rows above.
    column->addSpacing(12 - ProductTileDelegate::gap / 2);
    column->addWidget(makeProductGrid(catalogue), 1);
    return catalogue;
}

QLayout* SellScreen::makeSearchRow(QWidget* catalogue, int inset) {
    search_ = new QLineEdit(catalogue);
    search_->setObjectName(QStringLiteral("sellSearchField"));
    search_->setPlaceholderText(mw::tr("Scan barcode or search products"));
    search_->setClearButtonEnabled(true);
    auto* scanIcon = search_->addAction(QIcon(), QLineEdit::LeadingPosition);
    onThemeChange(search_, [scanIcon](const Theme& t) {
        scanIcon->setIcon(SellIcons::icon(SellIcons::Scanner, 20, t.colors.muted));
    });
    // Typing filters the grid at each change, while Return treats the whole text as a barcode. The
    // same field thus serves for searching and for scanning.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        state_->searchText = text;
        refreshGrid();
    });
    connect(search_, &QLineEdit::returnPressed, this, [this] {
        // The text is copied first, so the lookup works on what stood in the field at Return even
        // if the field changes while it runs.
        const QString code = search_->text();
        runAction([this, code] { cartController_->lookupBarcode(code); });
    });
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(inset, 0, inset, 0);
    searchRow->addWidget(search_);
    return searchRow;
}

QLayout* SellScreen::makeChipsRow(QWidget* catalogue, int inset) {
    auto* chipsRow = new QHBoxLayout;
    chipsRow->setContentsMargins(inset, 0, inset, 0);
    chipsRow->setSpacing(8);
    chips_ = new CategoryChips(catalogue);
    connect(chips_, &CategoryChips::chosen, this, [this](const std::optional<QString>& category) {
        state_->selectedCategory = category;
        state_->updateGrid();
    });
    chipsRow->addWidget(chips_, 1);
    bigButtons_ = new QToolButton(catalogue);
    bigButtons_->setObjectName(QStringLiteral("bigButtonsToggle"));
    bigButtons_->setToolTip(mw::tr("Big buttons"));
    bigButtons_->setAutoRaise(true);
    bigButtons_->setIconSize(QSize(22, 22));
    bigButtons_->setFixedSize(40, 40);
    // The click changes only the state. The button's icon and the tile size follow in refreshGrid,
    // so they cannot drift from the state.
    connect(bigButtons_, &QToolButton::clicked, this, [this] {
        state_->bigButtons = !state_->bigButtons;
        state_->updateGrid();
    });
    onThemeChange(bigButtons_, [this](const Theme&) { refreshGrid(); });
    chipsRow->addWidget(bigButtons_);
    return chipsRow;
}

QWidget* SellScreen::makeProductGrid(QWidget* catalogue) {
    gridStack_ = new QStackedWidget(catalogue);
    model_ = new ProductGridModel(this);
    delegate_ = new ProductTileDelegate(*model_, this);
    grid_ = new QListView(gridStack_);
    grid_->setObjectName(QStringLiteral("productGrid"));
    grid_->setModel(model_);
    grid_->setItemDelegate(delegate_);
    grid_->setViewMode(QListView::ListMode);
    grid_->setFlow(QListView::LeftToRight);
    grid_->setWrapping(true);
    grid_->setResizeMode(QListView::Adjust);
    grid_->setMovement(QListView::Static);
    // All cells share one size, which spares the view from asking the delegate about each item;
    // layoutGrid keeps to this by setting a single grid size.
    grid_->setUniformItemSizes(true);
    // A catalogue of tens of thousands of tiles is laid out a batch at each turn of the event
    // loop, the first tiles painted meanwhile, so the window answers while the rest follow.
    grid_->setLayoutMode(QListView::Batched);
    // With 60,000 products the layout takes about three turns: 25,000, 25,000 and then 10,000.
    grid_->setBatchSize(25000);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    grid_->verticalScrollBar()->setSingleStep(24);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid_->setFrameShape(QFrame::NoFrame);
    grid_->setMouseTracking(true);
    grid_->viewport()->setAttribute(Qt::WA_Hover);
    grid_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    grid_->viewport()->setAutoFillBackground(false);
    // Two filters are needed because the events arrive at different objects: the viewport gets the
    // resize that changes the columns, the list itself gets the keys.
    grid_->viewport()->installEventFilter(this);
    grid_->installEventFilter(this);
    connect(grid_, &QListView::clicked, this, &SellScreen::addTileToCart);
    gridStack_->addWidget(grid_);
    noMatch_ = new QLabel(mw::tr("No products match your search."), gridStack_);
    noMatch_->setObjectName(QStringLiteral("noProductsMatch"));
    noMatch_->setAlignment(Qt::AlignCenter);
    setThemedStyleSheet(
        noMatch_, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
    gridStack_->addWidget(noMatch_);
    return gridStack_;
}

void SellScreen::addTileToCart(const QModelIndex& index) {
    const CatalogProduct* product = model_->productAt(index.row());
    if (product) {
        const CatalogProduct copy = *product;  // the catalogue may be replaced meanwhile
        runAction([this, copy] { cartController_->addToCart(copy); });
    }
}

void SellScreen::resizeEvent(QResizeEvent* event) {
    // A page 600 pixels high keeps the wide margins; at 599 it gains 8 pixels at the top, 10 at
    // the bottom and 8 between the tabs and the page, 26 in all.
    QWidget::resizeEvent(event);
    // A short till gives the cart the room of narrower margins around the page.
    const bool shortScreen = event->size().height() < 600;
    layout()->setContentsMargins(16, shortScreen ? 4 : 12, 16, shortScreen ? 6 : 16);
    layout()->setSpacing(shortScreen ? 4 : 12);
}

QWidget* SellScreen::makeCartPanel(QWidget* parent) {
    cart_ = new CartPanel(parent);
    // What each of the panel's buttons runs.
    cartActions_ = {
        {QStringLiteral("pay"), [this] { payment_->completeSale(); }},
        {QStringLiteral("hold"), [this] { holdSale(*this); }},
        {QStringLiteral("held"), [this] { showHeldSales(*this); }},
        {QStringLiteral("discount"), [this] { payment_->showSaleDiscountDialog(); }},
        {QStringLiteral("split"), [this] { payment_->showSplitPaymentDialog(); }},
        {QStringLiteral("quote"), [this] { printQuotation(*this); }},
        {QStringLiteral("tables"), [this] { openBill_->pickTableTab(); }},
        {QStringLiteral("kitchen"), [this] { openBill_->sendToKitchen(); }},
        {QStringLiteral("reprint"), [this] { openBill_->reprintKitchenTickets(); }},
        {QStringLiteral("leaveBill"), [this] { openBill_->leaveTabOpen(); }},
        {QStringLiteral("customer"), [this] { attachCustomer(); }},
    };
    connect(cart_, &CartPanel::tapped, this, &SellScreen::runCartButton);
    return cart_;
}

// Removing the customer is handled apart from the table. A key found in neither place is ignored
// without a message, so a misspelt key shows up only as a button that does nothing.
void SellScreen::runCartButton(const QString& key) {
    if (key == QStringLiteral("removeCustomer")) {
        state_->customer.reset();
        state_->updateCustomer();
        runAction([this] { cartController_->schedulePreview(); });
        return;
    }
    if (auto it = cartActions_.find(key); it != cartActions_.end())
        runAction(it->second);
}

// The common way in for tiles, shortcuts, scans and cart buttons. It refuses work while a sale is
// being completed, turns exceptions into a message on the screen, and then gives the focus back to
// the scan field, after a failure too, unless the caller asks it not to.
void SellScreen::runAction(const std::function<void()>& action, bool refocus) {
    // While a sale is being completed the cart stays as it was paid for.
    if (state_->completingSale)
        return;
    QPointer<SellScreen> self(this);
    // Nothing a feature throws may reach Qt: the cashier sees its text instead.
    try {
        action();
    } catch (const std::exception& e) {
        SnackBar::show(this, QString::fromUtf8(e.what()));
    } catch (...) {
        SnackBar::show(this, mw::tr("Something went wrong."));
    }
    // An action may run a dialog during which the screen is deleted, so the pointer is checked
    // before a member is used.
    if (self && refocus)
        focusScanField();
}

// Lets the next scan land in the search field. It holds back when another view or tab hides the
// field, and while a modal dialog is open, whose own input would otherwise lose the focus.
void SellScreen::focusScanField() {
    if (view_ != View::Selling || !search_ || !search_->isVisible() || QApplication::activeModalWidget())
        return;
    // A closed dialog does not always hand the activation back to the till's window.
    if (!window()->isActiveWindow())
        window()->activateWindow();
    search_->setFocus(Qt::OtherFocusReason);
}

// The catalogue's state comes first: without products neither selling nor opening a till is
// offered. A null till counts as "none open" only once shiftLoaded is true; before that the answer
// is unknown and the selling view is shown.
SellScreen::View SellScreen::wantedView() const {
    if (state_->catalogStatus == SellScreenState::CatalogStatus::Loading)
        return View::Loading;
    if (state_->catalogStatus == SellScreenState::CatalogStatus::Failed)
        return View::Error;
    if (appState_.till().shiftLoaded() && appState_.till().currentShift().is_null())
        return View::OpenTill;
    return View::Selling;
}

// Unlike refreshView, this redraws the selling parts even when the view stays the same, as a
// change of the shop's settings requires.
void SellScreen::refresh() {
    showView(wantedView());
    refreshSellingParts();
}

void SellScreen::refreshView() {
    const bool wasSelling = view_ == View::Selling;
    showView(wantedView());
    // The parts were left alone while another view stood in front of them.
    if (!wasSelling)
        refreshSellingParts();
}

void SellScreen::refreshSellingParts() {
    if (view_ != View::Selling)
        return;
    refreshTillCard();
    refreshGrid();
    refreshCart();
}

void SellScreen::showView(View view) {
    const bool changed = view != view_;
    // Staying on the same view changes nothing, so a repeated signal does not rebuild the page for
    // opening a till and lose what was typed there.
    if (!changed)
        return;
    if (view != View::OpenTill && openTill_) {
        checkout_->removeWidget(openTill_);
        // The till may change from inside this page's own handler, so the page is deleted later
        // from the event loop and not under code that is still running.
        openTill_->deleteLater();
        openTill_ = nullptr;
    }
    view_ = view;
    switch (view) {
        case View::Loading:
        case View::Error:
            checkout_->setCurrentWidget(catalogPage_);
            break;
        case View::OpenTill:
            openTill_ = openTillPage(appState_, state_->currencySymbol, checkout_);
            checkout_->addWidget(openTill_);
            checkout_->setCurrentWidget(openTill_);
            break;
        case View::Selling:
            checkout_->setCurrentWidget(selling_);
            // While the constructor runs the screen is not yet visible, so the focus is left where
            // it is.
            if (changed && search_ && isVisible())
                search_->setFocus(Qt::OtherFocusReason);
            break;
    }
}

void SellScreen::refreshCatalog() {
    if (state_->catalogStatus != SellScreenState::CatalogStatus::Loaded)
        return;
    model_->setRecipeProducts(state_->recipeProducts);
    model_->setCatalog(&state_->catalog, state_->takeGridKeys());
    // Applied after the new catalogue is in, so the chosen category and the typed search carry
    // over to it.
    model_->setFilter(state_->selectedCategory, state_->searchText);
    chips_->setCategories(state_->categories(), state_->selectedCategory);
}

void SellScreen::refreshGrid() {
    // The chips row and its theme hook are made before the grid, so a call can come while there is
    // no model yet.
    if (!model_)
        return;
    chips_->setCategories(state_->categories(), state_->selectedCategory);
    model_->setFilter(state_->selectedCategory, state_->searchText);
    // The row count is that of the filtered rows, so the filter has to be set before this choice
    // between the grid and the message.
    gridStack_->setCurrentWidget(model_->rowCount() == 0 ? static_cast<QWidget*>(noMatch_) : grid_);
    const bool big = state_->bigButtons;
    bigButtons_->setIcon(
        SellIcons::icon(big ? SellIcons::GridFilled : SellIcons::Grid, 22,
                        big ? ActiveTheme::get().colors.primary : ActiveTheme::get().colors.text));
    bigButtons_->setChecked(big);
    // The delegate starts with normal tiles, so a state that already asks for big ones also passes
    // here on the first refresh. Product pictures are requested on entering the big mode, and the
    // mode is set before layoutGrid because that reads it from the delegate.
    if (delegate_->bigButtons() != big) {
        delegate_->setBigButtons(big);
        if (big)
            PictureStore::of(appState_).load(QStringLiteral("product"));
        layoutGrid();
    }
}

void SellScreen::layoutGrid() {
    // The width the view lays rows out in: it keeps room for the scroll bar it may need.
    const int width =
        grid_->maximumViewportSize().width() -
        grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid_->verticalScrollBar());
    // The view has no usable size yet; the viewport's resize event calls this again when it has.
    if (width <= 0)
        return;
    const bool big = delegate_->bigButtons();
    const int maxTile = big ? 190 : 200;
    const int tileHeight = big ? 104 : 112;
    const int gap = ProductTileDelegate::gap;
    // As many columns as tiles of at most maxTile fit, the width shared out evenly.
    const int columns = std::max(1, static_cast<int>(std::ceil(width / double(maxTile + gap))));
    // The view starts a new row where a cell would reach the width exactly, so the cells
    // stay a pixel short of it.
    const int cell = std::max(1, (width - 1) / columns);
    const QSize size(cell, tileHeight + gap);
    delegate_->setCellSize(size);
    // A new grid size makes the view lay out the whole catalogue again, so an unchanged one is not
    // set. Switching the mode does change it, as the cell height goes from 124 to 116 or back.
    if (grid_->gridSize() != size)
        grid_->setGridSize(size);
}

// The resize is only observed and still reaches the viewport. Return, Enter and Space are consumed
// even when there is no product to add, so the list does not act on them as well.
bool SellScreen::eventFilter(QObject* watched, QEvent* event) {
    if (grid_ && watched == grid_->viewport() && event->type() == QEvent::Resize)
        layoutGrid();
    if (grid_ && watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space) {
            const CatalogProduct* product = model_->productAt(grid_->currentIndex().row());
            if (product) {
                const CatalogProduct copy = *product;
                // Keys that move through the grid keep it.
                runAction([this, copy] { cartController_->addToCart(copy); }, false);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SellScreen::refreshTillCard() {
    const TillState& till = appState_.till();
    // The version is recorded only when the card is really refreshed. A till that changes behind
    // another view therefore still differs on return, and the card is rebuilt then.
    if (view_ != View::Selling || till.shiftVersion() == tillCardVersion_)
        return;
    tillCardVersion_ = till.shiftVersion();
    const Json& shift = till.currentShift();
    if (tillCard_) {
        tillSlot_->removeWidget(tillCard_);
        tillCard_->deleteLater();
        tillCard_ = nullptr;
    }
    // With no open till the old card is gone and the slot stays empty.
    if (shift.is_object()) {
        tillCard_ = tillStatusCard(shift, *this, selling_);
        tillSlot_->addWidget(tillCard_);
    }
}

void SellScreen::refreshCartHeader() {
    if (view_ != View::Selling)
        return;
    const SellScreenState& s = *state_;
    cart_->setHeader(cartTitle(s), s.hasOpenTab(),
                     s.customer ? QString::fromStdString(s.customer->name) : mw::tr("Customer"),
                     s.customer.has_value());
}

// Redraws the whole cart panel from the state: title, lines, totals and which buttons can be used.
// The totals are fetched once, so the rows and the amount on the Pay button agree.
void SellScreen::refreshCart() {
    if (view_ != View::Selling)
        return;
    refreshCartHeader();
    const SellScreenState& s = *state_;
    const bool lines = !s.cart.empty();
    const bool openBill = s.hasOpenTab();
    if (lines)
        cart_->setLinesWidget(cartController_->linesView());
    else
        cart_->showEmptyCart();

    const CartTotalsRows totals = cartController_->totalsRows();
    cart_->setTotals(totals);

    auto enable = [this](const char* key, bool when) {
        cart_->button(QString::fromUtf8(key))->setEnabled(when);
    };
    enable("hold", lines && !openBill);
    enable("discount", lines);
    enable("split", lines);
    enable("quote", lines);

    // A bill in hand keeps the row visible even if the shop no longer has the tables module, so
    // the bill's buttons stay within reach.
    const bool tablesShown = openBill || appState_.shop().hasModule(QStringLiteral("tables"));
    cart_->setTablesRow(tablesShown, openBill);

    // One unsent line is enough to enable the kitchen button; an empty cart leaves it disabled.
    bool unsent = false;
    for (const CartLine& line : s.cart)
        unsent = unsent || !line.sent;
    enable("kitchen", unsent && !s.sendingToKitchen);
    // Looked up by the current bill's key, so tickets left unprinted for another bill do not bring
    // up the reprint button here.
    const bool unprinted = openBill && s.unprintedKitchenTickets.count(s.openTabKey()) > 0;
    cart_->setReprintShown(unprinted);
    enable("reprint", unprinted && !s.sendingToKitchen);

    // The amount stays one left-to-right run inside a right-to-left label ("$8.20", not "8.20$").
    cart_->setPayLabel(lines && !totals.pending ? mw::tr("Pay") + QStringLiteral(" \u2066") +
                                                      formatMoney(totals.total) + QStringLiteral("\u2069")
                                                : mw::tr("Pay"));
    enable("pay", lines);
}

}  // namespace mw

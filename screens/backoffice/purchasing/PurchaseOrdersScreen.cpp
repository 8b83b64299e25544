/*
 * Shows the purchase orders and starts the work on them: a new order, receiving goods, ordering
 * what is low on stock. The page loads the orders into state_ and then builds either the empty
 * view or the rows; the model points into state_.orders and the delegate reads through the model.
 * Actions fetch what they need with ScreenCall, open a dialog, and call reload() once something
 * was posted, so the list is always read afresh and not patched. list_, model_ and lowStock_
 * belong to the rows view and may be null.
 */
#include "screens/backoffice/purchasing/PurchaseOrdersScreen.h"

#include "app/kit/ListPage.h"
#include "app/kit/RowActionGuard.h"
#include "app/kit/ScreenCall.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/ViewIcons.h"
#include "app/widgets/feedback/EmptyStateView.h"
#include "app/widgets/feedback/SnackBar.h"
#include "i18n/Translation.h"
#include "screens/backoffice/purchasing/LowStockDialog.h"
#include "screens/backoffice/purchasing/NewPurchaseOrderDialog.h"
#include "screens/backoffice/purchasing/PurchaseOrderCardDelegate.h"
#include "screens/backoffice/purchasing/PurchaseOrderListModel.h"
#include "screens/backoffice/purchasing/PurchasingIcons.h"
#include "screens/backoffice/purchasing/ReceiveDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace mw {

namespace {

bool reorderOn() {
    return AppState::instance().shop().hasModule(QStringLiteral("reorder"));
}

}  // namespace

PurchaseOrdersScreen::PurchaseOrdersScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PurchaseOrdersScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 24, 28, 16);
    page_ = new ListPage(QStringLiteral("purchaseOrdersBody"), this);
    // Thousands of orders with their lines are read in on a worker, and their reply freed there.
    page_->setSource<PurchaseOrdersScreenState>(
        [] { return AppState::instance().api().get("/purchase-orders"); },
        [](Json& reply) {
            PurchaseOrdersScreenState loaded;
            loaded.take(reply);
            reply = Json();
            return loaded;
        },
        [this](PurchaseOrdersScreenState& loaded) {
            // A failed read leaves the list that is shown as it was.
            if (model_)
                model_->setOrders(nullptr);
            // The model points at state_.orders, so it is detached before this replaces the
            // vector; otherwise the old view could read rows that are gone. rowsView attaches a
            // new model afterwards.
            state_ = std::move(loaded);
            return !state_.orders.empty();
        });
    page_->setViews(
        mw::tr("Could not load purchase orders."), [this] { return emptyView(); },
        [this] { return rowsView(); });
    // Without rows on show, the pointers into the rows view are cleared. The code that can run at
    // such a time tests them for null first.
    connect(page_, &ListPage::statusChanged, this, [this](ListPage::Status status) {
        if (status != ListPage::Status::Loaded || state_.orders.empty()) {
            list_ = nullptr;
            model_ = nullptr;
            lowStock_ = nullptr;
        }
    });
    column->addWidget(page_);
    // The shop's modules can change while the screen is open, so the button's visibility is worked
    // out again on each change.
    connect(&AppState::instance().shop(), &ShopState::changed, this, [this] { showLowStockButton(); });
    // Comes last, once the source, the views and the status handler are in place.
    reload();
}

void PurchaseOrdersScreen::reload() {
    page_->reload();
}

QWidget* PurchaseOrdersScreen::emptyView() {
    // The button is there for everyone (the route decides who may order).
    // It is the busy control of the load it starts, so a double click opens one dialog.
    auto view = std::make_shared<QPointer<QWidget>>();
    // The action needs a button inside the very view being constructed, so it finds it at click
    // time through the shared pointer, which is filled in right after construction. The QPointer
    // turns null if the view is deleted, and newOrder then gets no busy control.
    auto* empty = new EmptyStateView(
        PurchasingIcons::icon(PurchasingIcons::ShippingVan, 44, ActiveTheme::get().colors.muted),
        mw::tr("No purchase orders yet"),
        mw::tr("Order stock from a supplier, then receive it to update your counts."),
        mw::tr("New purchase order"), [this, view] {
            newOrder(*view ? (*view)->findChild<QPushButton*>(QStringLiteral("emptyStateAction")) : nullptr);
        });
    *view = empty;
    return empty;
}

// Builds the header and list from scratch and sets list_, model_ and lowStock_. state_ must
// already hold the loaded orders, as the model is pointed at them here.
QWidget* PurchaseOrdersScreen::rowsView() {
    auto* view = new QWidget(this);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* title = new QLabel(mw::tr("Purchase orders"), view);
    title->setObjectName(QStringLiteral("purchaseOrdersTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(ActiveTheme::get().textFont(TextRole::TitleLarge));
    header->addWidget(title, 1);

    lowStock_ = new QPushButton(mw::tr("Low stock list"), view);
    lowStock_->setObjectName(QStringLiteral("lowStockButton"));
    lowStock_->setProperty("variant", QStringLiteral("outlined"));
    onThemeChange(lowStock_, [button = lowStock_](const Theme& t) {
        button->setIcon(PurchasingIcons::icon(PurchasingIcons::Checklist, 18, t.colors.primary));
    });
    connect(lowStock_, &QPushButton::clicked, this, [this] { orderLowStock(); });
    header->addWidget(lowStock_);
    // Sets the visibility for the start; later changes arrive through ShopState::changed.
    showLowStockButton();

    // The right to create is checked once, while the view is built; unlike the low stock button,
    // this one does not follow later changes.
    if (AppState::instance().user().can(QStringLiteral("purchasing"), QStringLiteral("create"))) {
        auto* add = new QPushButton(mw::tr("New order"), view);
        add->setObjectName(QStringLiteral("newOrderButton"));
        onThemeChange(add, [add](const Theme& t) { add->setIcon(ViewIcons::plus(18, t.colors.onPrimary)); });
        connect(add, &QPushButton::clicked, this, [this, add] { newOrder(add); });
        header->addWidget(add);
    }
    layout->addLayout(header);

    list_ = new QListView(view);
    list_->setObjectName(QStringLiteral("purchaseOrdersList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    // Lets the view measure one row instead of thousands. It holds because the delegate gives
    // every row the same height.
    list_->setUniformItemSizes(true);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->viewport()->setAutoFillBackground(false);
    list_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // Model and delegate are children of the list and are deleted with it, so the model pointer
    // captured by the delegate's callback serves for as long as the list does.
    model_ = new PurchaseOrderListModel(list_);
    auto* delegate =
        new PurchaseOrderCardDelegate([model = model_](int row) { return model->orderAt(row); }, list_);
    list_->setItemDelegate(delegate);
    list_->setModel(model_);
    model_->setOrders(&state_.orders);
    connect(delegate, &PurchaseOrderCardDelegate::receiveClicked, this, [this](int row) {
        const PurchaseOrderRow* order = model_ ? model_->orderAt(row) : nullptr;
        // The order is copied into the callback: receive() opens a dialog, and a reload in the
        // meantime would replace the vector this pointer leads into.
        if (order)
            RowActionGuard::press(list_, [this, order = *order] { receive(order); });
    });
    layout->addWidget(list_, 1);
    return view;
}

// The shop's signal can arrive while no rows view exists, hence the null test.
void PurchaseOrdersScreen::showLowStockButton() {
    if (lowStock_)
        lowStock_->setVisible(reorderOn());
}

// Answers in the list viewport's coordinates, using the list's own direction and font to match the
// painted button. The result is an empty rectangle when there is no list, no such row, or the
// order is already received.
QRect PurchaseOrdersScreen::receiveButtonRect(int row) const {
    if (!list_ || !model_)
        return {};
    const PurchaseOrderRow* order = model_->orderAt(row);
    if (!order || order->received())
        return {};
    const QRect item = list_->visualRect(model_->index(row));
    if (item.isEmpty())
        return {};
    return PurchaseOrderCardDelegate::receiveRect(item, list_->layoutDirection(), list_->font());
}

// Fetches suppliers and products before the dialog opens. `busy` is the control that was pressed,
// and may be null when it comes from the empty view.
void PurchaseOrdersScreen::newOrder(QWidget* busy) {
    ScreenCall::start(
        this, busy,
        [] {
            ApiClient& api = AppState::instance().api();
            Json replies = Json::object();
            replies["suppliers"] = api.get("/suppliers");
            replies["products"] = api.get("/products");
            return replies;
        },
        [this](const Json& replies) {
            const std::vector<SupplierRow> suppliers =
                SupplierRow::listFromJson(PurchaseOrdersScreenState::dataList(replies["suppliers"]));
            const std::vector<CatalogProduct> products =
                CatalogProduct::listFromJson(PurchaseOrdersScreenState::dataList(replies["products"]));
            // showNewOrderDialog needs both lists filled, so one empty list is enough to show the
            // hint instead.
            if (suppliers.empty() || products.empty()) {
                SnackBar::show(this, mw::tr("Add at least one supplier and product first."));
                return;
            }
            // The screen can be destroyed while the dialog is open. The QPointer then reads null,
            // and reload() must not be called on it.
            QPointer<PurchaseOrdersScreen> self(this);
            const bool created = showNewOrderDialog(suppliers, products, this);
            if (self && created)
                reload();
        },
        // The lists did not load: no dialog, and the screen stays as it was.
        [](const QString&) {});
}

// Takes the order by reference, so the caller has to keep it alive until the dialog closes; the
// list's click handler passes its own copy.
void PurchaseOrdersScreen::receive(const PurchaseOrderRow& order) {
    QPointer<PurchaseOrdersScreen> self(this);
    ReceiveDialog dialog(order, AppState::instance().shop().hasModule(QStringLiteral("batches_expiry")),
                         this);
    dialog.exec();
    // Asks the dialog whether anything was posted instead of going by exec()'s result, and leaves
    // the list alone if nothing was.
    if (self && dialog.posted())
        reload();
}

// Fetches the low stock rows and the suppliers together, lets the user work out the orders in the
// dialog, then passes them to postLowStockOrders.
void PurchaseOrdersScreen::orderLowStock() {
    ScreenCall::start(
        this, lowStock_,
        [] {
            ApiClient& api = AppState::instance().api();
            Json replies = Json::object();
            replies["reorder"] = api.get("/stock/reorder");
            replies["suppliers"] = api.get("/suppliers");
            return replies;
        },
        [this](const Json& replies) {
            const Json rows = PurchaseOrdersScreenState::dataList(replies["reorder"]);
            std::vector<SupplierRow> suppliers =
                SupplierRow::listFromJson(PurchaseOrdersScreenState::dataList(replies["suppliers"]));
            if (rows.empty()) {
                SnackBar::show(this, mw::tr("Nothing is below its reorder level."));
                return;
            }
            QPointer<PurchaseOrdersScreen> self(this);
            LowStockDialog dialog(rows, std::move(suppliers), this);
            // exec() runs first and self is tested after it, so a screen destroyed during the
            // dialog ends here, before any member is used.
            if (dialog.exec() != QDialog::Accepted || !self)
                return;
            postLowStockOrders(dialog.orders());
        });
}

void PurchaseOrdersScreen::postLowStockOrders(std::vector<Json> orders) {
    // One order per supplier, one after the other; the first refusal stops the rest, and what
    // was made before it stays made.
    auto made = std::make_shared<int>(0);
    // The failure handler is given only a message, so the count travels in `made`, shared by the
    // functions. With three orders and a refusal of the second, `made` is 1, the third is not
    // sent, and the handler reloads and shows the message.
    ScreenCall::start(
        this, lowStock_,
        [orders = std::move(orders), made] {
            // The count goes up only after post() returns, so a refused order is not included.
            for (const Json& body : orders) {
                AppState::instance().api().post("/purchase-orders", body);
                ++*made;
            }
            return Json(*made);
        },
        [this](const Json& count) {
            reload();
            // With no orders to post the count is 0: the list is reloaded but no message appears.
            const int n = count.get<int>();
            if (n > 0)
                SnackBar::show(this, mw::tr("Created {n} purchase order(s).", {{"n", n}}));
        },
        [this, made](const QString& message) {
            // The orders made before the refusal exist: the list shows them.
            if (*made > 0)
                reload();
            SnackBar::show(this, message);
        });
}

}  // namespace mw

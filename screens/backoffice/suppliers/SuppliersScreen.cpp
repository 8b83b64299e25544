/*
 * Shows the supplier list on the left and the chosen supplier's account on the right. A load
 * fetches the list and one account together, and takeLoad passes them through state_ to the model,
 * the account pane and the total owed. A click on a card fetches just that account and leaves the
 * list as it is. The dialogs for editing and for payments run modally from here and start a full
 * load when something was stored. state_.error doubles as the switch between the normal layout and
 * the failed one.
 */
#include "screens/backoffice/suppliers/SuppliersScreen.h"

#include "app/kit/ListPage.h"
#include "app/kit/RowActionGuard.h"
#include "app/kit/ScreenCall.h"
#include "app/records/RecordJson.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/InterfaceDirection.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/ViewIcons.h"
#include "app/widgets/feedback/EmptyStateView.h"
#include "app/widgets/forms/FormField.h"
#include "app/widgets/lists/FlowLayout.h"
#include "app/widgets/lists/SearchField.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/backoffice/suppliers/PayablesScreen.h"
#include "screens/backoffice/suppliers/SupplierAccountPane.h"
#include "screens/backoffice/suppliers/SupplierCardDelegate.h"
#include "screens/backoffice/suppliers/SupplierEditor.h"
#include "screens/backoffice/suppliers/SupplierIcons.h"
#include "screens/backoffice/suppliers/SupplierListModel.h"
#include "screens/backoffice/suppliers/SupplierMoneyDialog.h"
#include "screens/backoffice/suppliers/SupplierValues.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace mw {

namespace {

constexpr int kListPaneWidth = 360;
// A screen narrower than this gives the list less, so the account's ledger shows every figure.
constexpr int kNarrowScreenWidth = 900;
// Also sets the width passed to the search field, so a change here reaches both.
constexpr int kNarrowListPaneWidth = 310;

}  // namespace

SuppliersScreen::SuppliersScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SuppliersScreen"));
    AppState& app = AppState::instance();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    leftPane_ = new QWidget(this);
    leftPane_->setObjectName(QStringLiteral("supplierListPane"));
    leftPane_->setFixedWidth(kListPaneWidth);
    auto* left = new QVBoxLayout(leftPane_);
    left->setContentsMargins(20, 20, 16, 12);
    left->setSpacing(12);

    // The button goes under the title when the narrow pane has no room for both (Bengali's
    // longer words).
    auto* titleHolder = new QWidget(leftPane_);
    auto* titleRow = new FlowLayout(titleHolder, 8);
    titleRow->setContentsMargins(0, 0, 0, 0);
    auto* title = plainLine(mw::tr("Suppliers"), titleHolder, "suppliersTitle");
    onThemeChange(title, [title](const Theme& t) { title->setFont(t.textFont(TextRole::TitleLarge)); });
    titleRow->addWidget(title);
    // The button is created just for users who may create purchasing records; the title's minimum
    // height is set inside this branch because it is measured from the button.
    if (app.user().can(QStringLiteral("purchasing"), QStringLiteral("create"))) {
        auto* add = new QPushButton(mw::tr("Add supplier"), titleHolder);
        add->setObjectName(QStringLiteral("supplierAdd"));
        onThemeChange(add, [add](const Theme& t) { add->setIcon(ViewIcons::plus(18, t.colors.onPrimary)); });
        connect(add, &QPushButton::clicked, this, [this] { openEditor(std::nullopt); });
        titleRow->addWidget(add);
        // Beside the button the title stands in the middle of its height, as in a row.
        title->setMinimumHeight(add->sizeHint().height());
    }
    left->addWidget(titleHolder);

    // The width passed is 310 - 36 = 274, the narrow pane less its side margins of 20 and 16, so
    // it suits both pane widths.
    auto* search = new SearchField(
        mw::tr("Search"),
        [this](const QString& text) {
            // Stored before loading, because the page's source reads the search text from state_.
            state_.searchText = text;
            load();
        },
        kNarrowListPaneWidth - 36, leftPane_);
    search->setObjectName(QStringLiteral("supplierSearch"));
    left->addWidget(search);

    owedRow_ = new QWidget(leftPane_);
    // The report's button goes under the figure when a narrow pane has no room for both.
    auto* owedLine = new FlowLayout(owedRow_, 8);
    owedLine->setContentsMargins(0, 0, 0, 0);
    owed_ = plainLine(QString(), owedRow_, "suppliersOwed");
    QFont bold = owed_->font();
    bold.setWeight(QFont::Bold);
    owed_->setFont(bold);
    owedLine->addWidget(owed_);
    auto* payables = new QPushButton(mw::tr("Payables report"), owedRow_);
    payables->setObjectName(QStringLiteral("supplierPayables"));
    payables->setProperty("variant", QStringLiteral("text"));
    connect(payables, &QPushButton::clicked, this, [this] { openPayables(); });
    owedLine->addWidget(payables);
    left->addWidget(owedRow_);

    page_ = new ListPage(QStringLiteral("suppliersBody"), leftPane_);
    // The first callback fetches, the second takes the result over. The two requests run one after
    // the other, since the list is needed to settle whose account to ask for.
    page_->setSource(
        [this] {
            ApiClient& api = AppState::instance().api();
            Json list = api.get(SuppliersScreenState::listPath(state_.searchText));
            // value() returns a copy, which this reference keeps alive, so rows stays valid after
            // list is moved into the result below.
            const Json& rows = RecordJson::requireMap(list, "suppliers").value("data", Json());
            if (!rows.is_array())
                throw std::invalid_argument("The list of suppliers has an unexpected form.");
            const std::optional<std::int64_t> chosen =
                SuppliersScreenState::keptSelection(rows, state_.selectedId);
            Json account;
            // With nobody chosen no second request is made and account stays null.
            if (chosen)
                account = api.get(SuppliersScreenState::accountPath(*chosen)).value("data", Json());
            // List, choice and account travel as one reply, so takeLoad can apply them in one step
            // and the card marked as chosen matches the account beside it.
            return Json{{"list", std::move(list)},
                        {"selected", chosen ? Json(*chosen) : Json()},
                        {"account", std::move(account)}};
        },
        [this](const Json& reply) { return takeLoad(reply); });
    page_->setViews(
        mw::tr("Could not load suppliers."), [this] { return emptyView(); }, [this] { return listView(); });
    connect(page_, &ListPage::statusChanged, this, [this](ListPage::Status status) {
        // list_ is kept just while a loaded page has rows to show; listView sets it again when it
        // builds the next view.
        if (status != ListPage::Status::Loaded || state_.rows.empty())
            list_ = nullptr;
        state_.loading = status == ListPage::Status::Loading;
        // Emptied for every status but Failed, because showStatus and placeListPane take a
        // non-empty text as the sign of a failure.
        state_.error = status == ListPage::Status::Failed ? page_->error() : QString();
        showStatus();
    });
    left->addWidget(page_, 1);
    row->addWidget(leftPane_);

    divider_ = new QFrame(this);
    divider_->setFixedWidth(1);
    setThemedStyleSheet(divider_, [](const Theme& t) {
        return QStringLiteral("background: %1;").arg(t.colors.border.name());
    });
    row->addWidget(divider_);

    pane_ = new SupplierAccountPane(this);
    connect(pane_, &SupplierAccountPane::payRequested, this,
            [this] { openMoneyDialog(QStringLiteral("payment")); });
    connect(pane_, &SupplierAccountPane::creditRequested, this,
            [this] { openMoneyDialog(QStringLiteral("credit")); });
    // Hands over the account as it is at the time of the click, not as it was when the screen was
    // built.
    connect(pane_, &SupplierAccountPane::editRequested, this, [this] { openEditor(state_.account); });
    row->addWidget(pane_, 1);

    model_ = new SupplierListModel(this);
    // Both calls stay last: showStatus touches the divider and the account pane, and a finished
    // load fills the model, so all of them must exist by now.
    showStatus();
    load();
}

void SuppliersScreen::load() {
    page_->reload();
}

bool SuppliersScreen::takeLoad(const Json& reply) {
    const Json& list = reply["list"];
    state_.rows = list["data"];
    // The server's own total is shown; it is not added up from the rows.
    state_.totalOwed = replyNumberAt(list, "total_owed");
    // A null "selected" is not a whole number, so it reads back as no choice.
    state_.selectedId = supplierId(reply, "selected");
    if (state_.selectedId && reply["account"].is_object())
        state_.account = reply["account"];
    model_->setRows(state_.rows, state_.selectedId);
    pane_->showAccount(state_.account);
    // Tells the page whether there is anything to list, or whether the empty view is due.
    return !state_.rows.empty();
}

void SuppliersScreen::showStatus() {
    const bool failed = !state_.error.isEmpty();
    owed_->setText(mw::tr("We owe") + QStringLiteral(": ") +
                   InterfaceDirection::leftToRightRun(formatMoney(state_.totalOwed)));
    // A failed load puts its message and Retry in place of everything the list said.
    owedRow_->setVisible(!failed);
    divider_->setVisible(!failed);
    pane_->setVisible(!failed);
    // The pane's width depends on the error too, so it is set again whenever the status changes,
    // not just on a resize.
    placeListPane();
}

void SuppliersScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeListPane();
}

void SuppliersScreen::placeListPane() {
    // setFixedWidth had pinned both minimum and maximum. Lifting the maximum lets the pane grow
    // into the space of the hidden divider and account pane; the fixed width below pins it again
    // after a good load. A screen 899 px wide gets a pane of 310, one of 900 px gets 360.
    if (!state_.error.isEmpty())
        leftPane_->setMaximumWidth(QWIDGETSIZE_MAX);
    else
        leftPane_->setFixedWidth(width() < kNarrowScreenWidth ? kNarrowListPaneWidth : kListPaneWidth);
}

QWidget* SuppliersScreen::listView() {
    list_ = new QListView;
    // The model belongs to the screen, not to the view, so its rows outlast a view that is
    // replaced.
    list_->setModel(model_);
    // A view does not take ownership of its delegate, so the list is made its parent and deletes
    // it.
    list_->setItemDelegate(new SupplierCardDelegate(list_));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setMouseTracking(true);
    // Lets the view measure one row and use that size for the rest. It holds while the cards share
    // a single height.
    list_->setUniformItemSizes(true);
    // The chosen card is marked through the model's SelectedRole. Qt's own selection would be a
    // second mark that could disagree with it.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->viewport()->setAutoFillBackground(false);
    list_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
        // The id is taken out of the index first, because an index loses its meaning once the
        // model is reset. A row without an id gives an invalid value, and clicking it does
        // nothing.
        const QVariant id = index.data(SupplierListModel::IdRole);
        if (id.isValid())
            RowActionGuard::press(list_, [this, id = id.toLongLong()] { loadAccount(id); });
    });
    return list_;
}

QWidget* SuppliersScreen::emptyView() {
    // Offered whatever the user may do: the editor's save meets the server's own check.
    return new EmptyStateView(SupplierIcons::icon(SupplierIcons::Truck, 44, ActiveTheme::get().colors.muted),
                              mw::tr("No suppliers yet"), std::nullopt, mw::tr("Add supplier"),
                              [this] { openEditor(std::nullopt); });
}

void SuppliersScreen::loadAccount(std::int64_t id) {
    // Nothing changes until the reply is in, so the marked card and the account shown stay a pair.
    // The error callback is empty: after a failure the previous account stays in place.
    ScreenCall::start(
        this, nullptr, [id] { return AppState::instance().api().get(SuppliersScreenState::accountPath(id)); },
        [this, id](const Json& reply) {
            const Json data = reply.is_object() ? reply.value("data", Json()) : Json();
            // A reply without an account map is dropped before any state is touched.
            if (!data.is_object())
                return;
            state_.selectedId = id;
            state_.account = data;
            // Just the mark moves; the rows are neither fetched nor reset.
            model_->setSelected(id);
            pane_->showAccount(state_.account);
        },
        [](const QString&) {});
}

void SuppliersScreen::openEditor(const std::optional<Json>& account) {
    // exec runs its own event loop, in which this screen may be deleted. The pointer then turns
    // null and the reload is skipped.
    QPointer<SuppliersScreen> self(this);
    bool stored = false;
    {
        SupplierEditor editor(account, this);
        editor.exec();
        // Asks the editor instead of using the result of exec: a save can store the supplier, fail
        // at a later step and then be cancelled, and the list must still be loaded again. It is
        // read inside the block, which destroys the editor before the reload.
        stored = editor.stored();
    }
    if (self && stored)
        load();
}

void SuppliersScreen::openMoneyDialog(const QString& kind) {
    if (!state_.selectedId)
        return;
    QPointer<SuppliersScreen> self(this);
    // The balance comes from the account last loaded, and is 0 while there is none.
    const double balance = state_.account ? replyNumberAt(*state_.account, "balance") : 0.0;
    bool saved = false;
    {
        SupplierMoneyDialog dialog(*state_.selectedId, kind == QLatin1String("credit"), balance, this);
        // "credit" makes a credit note; another kind is treated as a payment. The dialog sends a
        // single request, so its accepted result is enough to tell that something was saved.
        saved = dialog.exec() == QDialog::Accepted;
    }
    // A full load, because the entry alters the total owed and the card as well as the account.
    if (self && saved)
        load();
}

// No reload follows here, unlike after the other two dialogs.
void SuppliersScreen::openPayables() {
    PayablesScreen dialog(this);
    dialog.exec();
}

}  // namespace mw

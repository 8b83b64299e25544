/*
 * Shows the shop's customers as a searchable table and opens the dialogs that add or change one,
 * show a ledger and record a payment. The loaded list stays in one place; a search only picks
 * indexes into it, and the table's delegate and the click handling find a customer through those
 * indexes. A reload replaces the list and drops the indexes, since they would point into the old
 * one. The dialogs run modally from this screen's methods; a stored change or an answered payment
 * ends in a reload, so the table shows the backend's figures.
 */
#include "screens/checkout/customers/CustomersScreen.h"

#include "app/extrafields/CustomFieldsController.h"
#include "app/extrafields/CustomFieldsSection.h"
#include "app/frame/NavIcons.h"
#include "app/kit/FocusOrder.h"
#include "app/kit/FormDialog.h"
#include "app/kit/ListPage.h"
#include "app/kit/NumberField.h"
#include "app/kit/ScreenCall.h"
#include "app/state/AppState.h"
#include "app/tables/NamedRowDelegate.h"
#include "app/tables/RecordTable.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/InterfaceDirection.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/Tone.h"
#include "app/theme/ViewIcons.h"
#include "app/widgets/feedback/EmptyStateView.h"
#include "app/widgets/feedback/SnackBar.h"
#include "app/widgets/forms/FormField.h"
#include "app/widgets/lists/ElidedLabel.h"
#include "app/widgets/lists/PageHeader.h"
#include "app/widgets/lists/SearchField.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/checkout/customers/CustomerIcons.h"
#include "screens/checkout/dialogs/TillDialogParts.h"
#include "screens/checkout/sell/RefreshShift.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

#include <stdexcept>
#include <utility>

namespace mw {

namespace {

constexpr int kRowHeight = 62;

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// Shows the points as the reply holds them: a string unchanged, null or a missing key (passed in
// as null) as "0", a number through dump(), so 120 reads "120".
QString pointsText(const Json& value) {
    if (value.is_string())
        return qs(value.get<std::string>());
    if (value.is_null())
        return QStringLiteral("0");
    return qs(value.dump());
}

// A sale or a return in the interface language; a type the program does not know as it stands.
QString saleTypeLabel(const std::string& type) {
    if (type == "sale")
        return mw::tr("Sale");
    if (type == "return")
        return mw::tr("Return");
    return qs(type);
}

QLabel* line(const QString& text, QWidget* parent, bool bold = false) {
    auto* label = plainLabel(text, parent);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

QFrame* divider(QWidget* parent) {
    auto* rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    setThemedStyleSheet(rule, [](const Theme& t) {
        return QStringLiteral("QFrame { color: %1; background: %1; max-height: 1px; border: none; }")
            .arg(t.colors.border.name());
    });
    return rule;
}

}  // namespace

CustomersScreen::CustomersScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("customersScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    page_ = new ListPage(QStringLiteral("customersBody"), this);
    // A long list is read in on a worker with what its search reads, and its reply freed there.
    using Loaded = std::pair<std::vector<Customer>, std::vector<CustomersScreenState::SearchKey>>;
    page_->setSource<Loaded>([] { return AppState::instance().api().get("/customers"); },
                             [](Json& reply) {
                                 Loaded loaded;
                                 loaded.first = readCustomers(reply);
                                 // The reply is emptied as soon as the customers are out of it, so
                                 // it is not held in memory beside the search keys made next.
                                 reply = Json();
                                 loaded.second = CustomersScreenState::searchKeysOf(loaded.first);
                                 return loaded;
                             },
                             [this](Loaded& loaded) {
                                 state_.customers = std::move(loaded.first);
                                 state_.searchKeys = std::move(loaded.second);
                                 // shown_ holds indexes into the list just replaced. Without
                                 // shownFor_, the next refreshRows starts from the whole new list
                                 // instead of narrowing the old result.
                                 shown_.clear();
                                 shownFor_.reset();
                                 // False for an empty list, which has its own view, "No customers
                                 // yet", in place of the table.
                                 return !state_.customers.empty();
                             });
    page_->setViews(
        mw::tr("Could not load customers."),
        [this]() -> QWidget* {
            // Offered to everyone: the server decides whether the save is allowed.
            return new EmptyStateView(
                NavIcons::icon(NavIcons::People, 44, ActiveTheme::get().colors.muted),
                mw::tr("No customers yet"),
                mw::tr("Add customers to track their purchases and store credit."), mw::tr("Add customer"),
                [this] { saveCustomer(std::nullopt); }, this);
        },
        [this] { return listPage(); });
    connect(page_, &ListPage::statusChanged, this, [this](ListPage::Status status) {
        state_.loadError = page_->error();
        switch (status) {
            case ListPage::Status::Loading:
                state_.load = CustomersScreenState::Load::Running;
                break;
            case ListPage::Status::Failed:
                state_.load = CustomersScreenState::Load::Failed;
                break;
            case ListPage::Status::Loaded:
                state_.load = CustomersScreenState::Load::Done;
                break;
        }
        // The table and its delegate are parts of the list page. In these states that page is not
        // up, and null pointers make fillRows, refreshRows and rowActionRect return early instead
        // of touching widgets that are gone.
        if (status != ListPage::Status::Loaded || state_.customers.empty()) {
            table_ = nullptr;
            delegate_ = nullptr;
        }
    });
    column->addWidget(page_);
    // Comes last: the source, the views and the status connection have to be in place before the
    // first load starts.
    reloadCustomers();
}

void CustomersScreen::reloadCustomers() {
    page_->reload();
}

// Called on the worker, so it must not touch the screen's members or widgets. A row that
// Customer::fromJson refuses throws out of the loop, and the load fails as a whole instead of
// showing a list with gaps.
std::vector<Customer> CustomersScreen::readCustomers(const Json& reply) {
    if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_array())
        throw std::invalid_argument("The customer list has an unexpected form.");
    std::vector<Customer> customers;
    customers.reserve(reply["data"].size());
    for (const Json& row : reply["data"])
        customers.push_back(Customer::fromJson(row));
    return customers;
}

// Builds the table view anew from state_. The rights and the loyalty module are read here, so they
// decide the buttons, icons and columns until the page is next built.
QWidget* CustomersScreen::listPage() {
    AppState& app = AppState::instance();
    const bool canCreate = app.user().can(QStringLiteral("customers"), QStringLiteral("create"));
    const bool canEdit = app.user().can(QStringLiteral("customers"), QStringLiteral("edit"));
    const bool showPoints = app.shop().hasModule(QStringLiteral("loyalty"));

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(scroll);
    page->setObjectName(QStringLiteral("customersPage"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(28, 24, 28, 24);
    layout->setSpacing(18);

    QList<QWidget*> actions;
    auto* search = new SearchField(mw::tr("Search by name or phone"), [this](const QString& text) {
        state_.searchText = text;
        refreshRows();
    });
    search->setObjectName(QStringLiteral("customerSearch"));
    // Brings back the text typed before a reload; fillRows below then applies it to the new table.
    search->setText(state_.searchText);
    actions << search;
    if (canCreate) {
        auto* add = new QPushButton(mw::tr("Add customer"));
        add->setObjectName(QStringLiteral("addCustomer"));
        onThemeChange(add, [add](const Theme& t) { add->setIcon(ViewIcons::plus(18, t.colors.onPrimary)); });
        connect(add, &QPushButton::clicked, this, [this] { saveCustomer(std::nullopt); });
        actions << add;
    }
    layout->addWidget(new PageHeader(
        mw::tr("Customers"),
        QString::number(state_.customers.size()) + QLatin1Char(' ') + mw::tr("customers"), actions, page));

    std::vector<RecordTableColumn> columns{
        {mw::tr("Customer"), 4},
        {mw::tr("Phone"), 2},
        {mw::tr("Owes the shop"), 2, Qt::AlignRight | Qt::AlignVCenter},
        {mw::tr("Credit limit"), 2, Qt::AlignRight | Qt::AlignVCenter},
    };
    if (showPoints)
        columns.emplace_back(mw::tr("Points"), 1, Qt::AlignRight | Qt::AlignVCenter);
    // Taken before the icons' own column is added, so the size is that column's index: 4 without
    // the points column, 5 with it.
    const int actionsColumn = static_cast<int>(columns.size());
    columns.emplace_back(QString(), 1, Qt::AlignLeft | Qt::AlignVCenter,
                         NamedRowDelegate::actionsWidth(canEdit ? 2 : 1));
    table_ = new RecordTable(
        std::move(columns), 0, RecordTableModel::RowSource(), [this](int row) { rowTapped(row); }, kRowHeight,
        page);
    table_->setObjectName(QStringLiteral("customersTable"));
    // The delegate knows table rows only. With a search that leaves the customers at 3 and 7,
    // shown_ is {3, 7} and table row 1 is state_.customers[7]. A row past the end has no name to
    // paint.
    delegate_ = new NamedRowDelegate(
        [this](int row) -> std::optional<NamedRowDelegate::Named> {
            if (row < 0 || static_cast<std::size_t>(row) >= shown_.size())
                return std::nullopt;
            const Customer& c =
                state_.customers[static_cast<std::size_t>(shown_[static_cast<std::size_t>(row)])];
            return NamedRowDelegate::Named{QStringLiteral("customer"), c.id, qs(c.name)};
        },
        19, table_);
    // The order counts: an action's place in this list is the number that rowTapped and
    // rowActionRect take from RowAction. The ledger comes first, so its place is the same with or
    // without the edit icon.
    std::vector<NamedRowDelegate::Action> icons{{mw::tr("Ledger"), [](int size, const QColor& colour) {
                                                     return CustomerIcons::icon(CustomerIcons::Wallet, size,
                                                                                colour);
                                                 }}};
    if (canEdit)
        icons.push_back({mw::tr("Edit"), ViewIcons::pencil});
    delegate_->setColumns(0, actionsColumn, std::move(icons));
    table_->view()->setItemDelegate(delegate_);
    layout->addWidget(table_);
    layout->addStretch();
    scroll->setWidget(page);
    fillRows();
    // The amounts owed take the theme's amber, which differs between light and dark.
    onThemeChange(table_, [this](const Theme&) { fillRows(); });
    return scroll;
}

// Hands the table a function that makes one row from one customer. It copies the money format and
// the amber, so new colours need another call; the customers themselves are read from state_ when
// a row is made.
void CustomersScreen::fillRows() {
    if (!table_)
        return;
    const bool showPoints = AppState::instance().shop().hasModule(QStringLiteral("loyalty"));
    // Made with the list: a search then only picks among the keys.
    if (state_.searchKeys.size() != state_.customers.size())
        state_.searchKeys = CustomersScreenState::searchKeysOf(state_.customers);
    // Each row is made the first time it is painted; they read the list this screen keeps.
    table_->model()->setRows(state_.customers.size(), [this, showPoints, money = MoneyFormat::current(),
                                                       owed = toneTextColor(Tone::warning)](std::size_t at) {
        // The cells must follow the columns of listPage in order and number: five, or six with the
        // points.
        RecordTableModel::Row row;
        // Rows are made late, so the list may have become shorter since; such a row comes out
        // empty.
        if (at >= state_.customers.size())
            return row;
        const Customer& c = state_.customers[at];
        row.emplace_back(QString());  // the picture and the name are painted by the delegate
        // The phone, else the email, else "-". An empty string counts as missing, not only an
        // absent value.
        RecordTableCell phone(qs(c.phone && !c.phone->empty()   ? *c.phone
                                 : c.email && !c.email->empty() ? *c.email
                                                                : std::string("-")));
        phone.muted = true;
        row.push_back(phone);
        if (c.creditBalance > 0) {
            RecordTableCell owes(money.format(c.creditBalance));
            owes.bold = true;
            owes.colour = owed;
            row.push_back(owes);
        } else {
            RecordTableCell none(QStringLiteral("-"));
            none.muted = true;
            row.push_back(none);
        }
        RecordTableCell limit(c.creditLimit > 0 ? money.format(c.creditLimit) : QStringLiteral("-"));
        limit.muted = true;
        row.push_back(limit);
        if (showPoints) {
            RecordTableCell points(QString::number(c.loyaltyPoints));
            points.bold = true;
            row.push_back(points);
        }
        row.emplace_back(QString());
        return row;
    });
    // The new rows still need the current search applied, or the table would not match shown_.
    refreshRows();
}

void CustomersScreen::refreshRows() {
    if (!table_)
        return;
    // A search that only grew keeps to the customers the shorter one let through.
    const QString search = state_.searchText.toLower();
    // Going from "an" to "ann" narrows: whoever matches the longer text matched the shorter one
    // too. Going back to "an" searches the whole list again, as does the first search after a
    // load, when shownFor_ is empty.
    const bool narrows = shownFor_ && !shownFor_->isEmpty() && search.contains(*shownFor_);
    shown_ = state_.shownIndexes(narrows ? &shown_ : nullptr);
    shownFor_ = search;
    table_->showOnly(shown_);
}

void CustomersScreen::rowTapped(int row) {
    const std::optional<int> action = delegate_ ? delegate_->takeClickedAction() : std::nullopt;
    if (row < 0 || static_cast<std::size_t>(row) >= shown_.size())
        return;
    // A copy, not a reference: the dialogs opened below run an event loop, and a reload meanwhile
    // replaces the list the reference would point into.
    const Customer customer =
        state_.customers[static_cast<std::size_t>(shown_[static_cast<std::size_t>(row)])];
    const bool canEdit = AppState::instance().user().can(QStringLiteral("customers"), QStringLiteral("edit"));
    // A click on the row outside the icons opens the ledger, as the ledger's icon does.
    if (action == static_cast<int>(RowAction::Edit) && canEdit)
        saveCustomer(customer);
    else
        loadCustomerLedger(customer);
}

// Where an icon of a row stands in the view. Gives an empty rectangle when there is no table, the
// row is out of range or Edit is asked for without the right to it. The icons are in the last
// column, and the view's layout direction is passed along for languages written from right to
// left.
QRect CustomersScreen::rowActionRect(int row, RowAction action) const {
    if (!table_ || !delegate_ || row < 0 || row >= table_->model()->rowCount())
        return {};
    const bool canEdit = AppState::instance().user().can(QStringLiteral("customers"), QStringLiteral("edit"));
    if (action == RowAction::Edit && !canEdit)
        return {};
    QTableView* view = table_->view();
    const QModelIndex cell = table_->model()->index(row, table_->model()->columnCount() - 1);
    return delegate_->actionRect(view->visualRect(cell), static_cast<int>(action), view->layoutDirection());
}

// Fetches the ledger first and opens the dialog only with a good reply: one that fails or has no
// "data" object opens nothing. The payment dialog follows after this one has closed, so the two
// are not stacked.
void CustomersScreen::loadCustomerLedger(const Customer& customer) {
    Json data;
    try {
        const Json reply =
            AppState::instance().api().get("/customers/" + std::to_string(customer.id) + "/ledger");
        if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_object())
            return;
        data = reply["data"];
    } catch (...) {
        return;  // a failed ledger opens nothing
    }
    QPointer<CustomersScreen> self(this);
    if (!isVisible())
        return;

    // Taken from the ledger's reply, which is newer than the row in the table, and used for the
    // line, the button and the payment's starting amount.
    const double balance = replyNumberAt(data, "credit_balance");
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("customerLedgerDialog"));
    FocusOrder::follow(&dialog);
    dialog.setFixedWidth(448);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(8);
    addDialogHeading(&dialog, layout, qs(customer.name) + QStringLiteral(" — ") + mw::tr("Ledger"),
                     QStringLiteral("ledgerTitle"));
    layout->addWidget(
        line(mw::tr("Credit limit") + QStringLiteral(": ") +
                 InterfaceDirection::leftToRightRun(formatMoney(replyNumberAt(data, "credit_limit"))),
             &dialog));
    layout->addWidget(line(mw::tr("Credit balance") + QStringLiteral(": ") +
                               InterfaceDirection::leftToRightRun(formatMoney(balance)),
                           &dialog));
    layout->addWidget(line(
        mw::tr("Loyalty points") + QStringLiteral(": ") + pointsText(data.value("loyalty_points", Json())),
        &dialog));
    layout->addWidget(divider(&dialog));
    layout->addWidget(line(mw::tr("Recent sales"), &dialog, true));

    auto* sales = new QWidget;
    auto* salesColumn = new QVBoxLayout(sales);
    salesColumn->setContentsMargins(0, 0, 0, 0);
    salesColumn->setSpacing(4);
    // A missing key and a value that is no array both count as no purchases.
    const Json recent = data.value("recent_sales", Json::array());
    if (!recent.is_array() || recent.empty()) {
        salesColumn->addWidget(mutedLine(mw::tr("No purchases yet."), sales, "ledgerNoSales"));
    } else {
        for (const Json& sale : recent) {
            const QString invoice = sale.value("invoice_number", Json()).is_string()
                                        ? qs(sale["invoice_number"].get<std::string>())
                                        : QString();
            const QString type = sale.value("sale_type", Json()).is_string()
                                     ? saleTypeLabel(sale["sale_type"].get<std::string>())
                                     : QString();
            salesColumn->addWidget(line(invoice + QStringLiteral(" — ") +
                                            formatMoney(replyNumberAt(sale, "grand_total")) +
                                            QStringLiteral(" (") + type + QStringLiteral(")"),
                                        sales));
        }
    }
    salesColumn->addStretch();
    // Up to fifty sales: they scroll under the figures instead of growing the dialog off the screen.
    auto* salesScroll = new QScrollArea(&dialog);
    salesScroll->setObjectName(QStringLiteral("ledgerSales"));
    salesScroll->setFrameShape(QFrame::NoFrame);
    salesScroll->setWidgetResizable(true);
    salesScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    salesScroll->setWidget(sales);
    salesScroll->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > #qt_scrollarea_viewport, QScrollArea > #qt_scrollarea_viewport > QWidget"
        " { background: transparent; }"));
    salesScroll->setMaximumHeight(320);
    // The area is as tall as its content up to 320: sales needing 90 pixels get at least 90, sales
    // needing 900 get exactly 320 and scroll.
    salesScroll->setMinimumHeight(std::min(320, sales->sizeHint().height()));
    layout->addWidget(salesScroll);

    // Written by the button's handler through a reference, which holds because exec() returns
    // before this function does. Closing the dialog any other way leaves it false.
    bool receive = false;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    if (balance > 0) {
        auto* pay = new QPushButton(mw::tr("Receive payment"), &dialog);
        pay->setObjectName(QStringLiteral("ledgerReceivePayment"));
        pay->setProperty("variant", QStringLiteral("outlined"));
        connect(pay, &QPushButton::clicked, &dialog, [&dialog, &receive] {
            receive = true;
            dialog.accept();
        });
        buttons->addWidget(pay);
    }
    auto* close = new QPushButton(mw::tr("Close"), &dialog);
    close->setObjectName(QStringLiteral("ledgerClose"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    buttons->addWidget(close);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    dialog.exec();

    if (receive && self)
        recordCustomerPayment(customer, balance);
}

// Asks for an amount and a method, posts the payment and reports the result on the snack bar. The
// dialog lives in an inner block, so it is gone before the snack bar and the reload come.
void CustomersScreen::recordCustomerPayment(const Customer& customer, double balance) {
    QPointer<CustomersScreen> self(this);
    std::optional<QString> outcome;  // the snack bar's text once the post has answered
    {
        QDialog dialog(this);
        dialog.setObjectName(QStringLiteral("customerPaymentDialog"));
        FocusOrder::follow(&dialog);
        dialog.setFixedWidth(380);
        auto* layout = new QVBoxLayout(&dialog);
        layout->setContentsMargins(24, 20, 24, 16);
        layout->setSpacing(12);
        addDialogHeading(&dialog, layout, mw::tr("Payment from {name}", {{"name", customer.name}}),
                         QStringLiteral("paymentTitle"));
        layout->addWidget(
            line(mw::tr("Owes {amount}",
                        {{"amount", InterfaceDirection::leftToRightRun(formatMoney(balance)).toStdString()}}),
                 &dialog));
        auto* amount = new FormField(QStringLiteral("paymentAmount"), mw::tr("Amount received"), &dialog);
        amount->edit()->setText(moneyInputText(balance));
        amount->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        layout->addWidget(amount);
        layout->addWidget(line(mw::tr("Paid by"), &dialog, true));
        auto* methods = new QComboBox(&dialog);
        methods->setObjectName(QStringLiteral("paymentMethod"));
        methods->addItem(mw::tr("Cash"), QStringLiteral("cash"));
        methods->addItem(mw::tr("Card"), QStringLiteral("card"));
        methods->addItem(mw::tr("Mobile wallet"), QStringLiteral("mobile_wallet"));
        layout->addWidget(methods);
        QPushButton* ok =
            addDialogButtons(&dialog, layout, QStringLiteral("payment"), mw::tr("Record payment"));
        NumberField::watch(amount->edit(), ok);
        // The dialog stays up, its button busy, until the payment is recorded or refused: a
        // second press records nothing more.
        connect(ok, &QPushButton::clicked, &dialog, [&, ok, amount, methods] {
            QString method = methods->currentData().toString();
            if (method.isEmpty())
                method = QStringLiteral("cash");
            // Body and path are built on the window's thread and copied into the job, which does
            // not touch the dialog's widgets.
            const Json body{{"amount", parseMoney(amount->text()).value_or(0.0)},
                            {"method", method.toStdString()}};
            const std::string path = "/customers/" + std::to_string(customer.id) + "/payments";
            ScreenCall::start(
                &dialog, ok, [path, body] { return AppState::instance().api().post(path, body); },
                [&, method](const Json&) {
                    // Cash paid on the account goes into an open till's drawer: its figures
                    // follow at once.
                    if (method == QLatin1String("cash"))
                        refreshShiftAfterCashMoved(AppState::instance());
                    outcome = mw::tr("Payment recorded.");
                    dialog.accept();
                },
                [&](const QString& message) {
                    outcome = message;
                    dialog.accept();
                });
        });
        dialog.exec();
    }
    // No outcome means that no answer was taken, as after Cancel: there is nothing to tell and
    // nothing to reload. A refused payment does have one, its message, and reloads the list as
    // well.
    if (!self || !outcome)
        return;
    SnackBar::of(this).enqueue(*outcome);
    reloadCustomers();
}

// Adds a customer, or changes the given one, in a form with the extra fields below the fixed ones.
// The extra fields are loaded before the form opens and stored after the customer, as they need
// the customer's id.
void CustomersScreen::saveCustomer(const std::optional<Customer>& customer) {
    QPointer<CustomersScreen> self(this);
    // A child of the screen rather than of the dialog: it is loaded before the dialog exists and
    // released after the dialog's section has gone.
    auto* fields = new CustomFieldsController(QStringLiteral("customer"), this);
    const auto done = [fields] {
        fields->dispose();
        fields->deleteLater();
    };
    fields->load(AppState::instance().api(),
                 customer ? std::optional<std::int64_t>(customer->id) : std::nullopt);
    // If the screen has gone, its child fields has gone with it, so done() is not called.
    if (!self)
        return;

    // Chooses between adding and changing at each press of Save: empty posts a new customer, an id
    // puts to that one.
    std::optional<std::int64_t> savedId = customer ? std::optional<std::int64_t>(customer->id) : std::nullopt;
    bool stored = false;
    {
        FormDialog dialog(QStringLiteral("customerEdit"), mw::tr(customer ? "Edit Customer" : "Add Customer"),
                          mw::tr("Save"), this);
        // Adds one text field to the form and the step that writes it, trimmed, under its key in
        // the body. An emptied field is sent as "", not left out. key is captured as a bare
        // pointer, which holds for the string literals passed below.
        const auto textPart = [&dialog](const char* name, const QString& label, const QString& text,
                                        const char* key) {
            auto* field = new FormField(QString::fromLatin1(name), label);
            field->edit()->setText(text);
            dialog.addPart(field, {},
                           [field, key](Json& body) { body[key] = field->text().trimmed().toStdString(); });
        };
        textPart("customerName", mw::tr("Name"), customer ? qs(customer->name) : QString(), "name");
        textPart("customerPhone", mw::tr("Phone"), customer ? qs(customer->phone.value_or("")) : QString(),
                 "phone");
        textPart("customerEmail", mw::tr("Email"), customer ? qs(customer->email.value_or("")) : QString(),
                 "email");
        auto* limitField = new FormField(QStringLiteral("customerCreditLimit"), mw::tr("Credit Limit"));
        limitField->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        NumberField::watch(limitField->edit(), dialog.saveButton());
        limitField->edit()->setText(customer ? moneyInputText(customer->creditLimit) : QStringLiteral("0"));
        // A text that parses to no amount is sent as 0, which the table shows as "-".
        dialog.addPart(limitField, {}, [limitField](Json& body) {
            body["credit_limit"] = parseMoney(limitField->text()).value_or(0.0);
        });
        // Without loaded definitions the section shows nothing and saves nothing.
        dialog.addPart(new CustomFieldsSection(fields), {}, [fields](Json&) {
            // Only checks: a required field left empty throws, and nothing is added to the body.
            // The values go to the backend by fields->save below.
            if (const auto missing = fields->missingRequiredMessage())
                throw std::invalid_argument(missing->toStdString());
        });
        dialog.setFormWidth(388);
        // savedId and stored are held by reference, so they last from one press of Save to the
        // next. Say the post gives id 12 and the extra fields then fail: the next press puts to
        // /customers/12.
        dialog.setSave([&savedId, &stored, fields](const Json& body) {
            ApiClient& api = AppState::instance().api();
            Json reply;
            if (savedId) {
                reply = api.put("/customers/" + std::to_string(*savedId), body);
            } else {
                reply = api.post("/customers", body);
                if (reply.is_object() && reply.contains("data") && reply["data"].is_object() &&
                    reply["data"].value("id", Json()).is_number_integer())
                    savedId = reply["data"]["id"].get<std::int64_t>();
            }
            // A new customer stored before its extra fields failed is changed, not added
            // again, on the next try.
            stored = true;
            // Runs after stored is set: if it throws and the user then cancels, the list is still
            // reloaded and shows the stored customer.
            if (savedId)
                fields->save(api, *savedId);
            return reply;
        });
        dialog.exec();
    }

    if (!self)
        return;
    // Only now, with the form and its section destroyed, may the controller they used be released.
    done();
    if (stored)
        reloadCustomers();
}

}  // namespace mw

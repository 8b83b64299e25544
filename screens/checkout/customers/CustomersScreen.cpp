#include "screens/checkout/customers/CustomersScreen.h"

#include "app/extrafields/CustomFieldsController.h"
#include "app/extrafields/CustomFieldsSection.h"
#include "app/frame/NavIcons.h"
#include "app/i18n/MoneyFormat.h"
#include "app/i18n/Translation.h"
#include "app/state/AppState.h"
#include "app/tables/RecordTable.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/Tone.h"
#include "app/theme/ViewIcons.h"
#include "app/widgets/BusySpinner.h"
#include "app/widgets/ElidedLabel.h"
#include "app/widgets/EmptyStateView.h"
#include "app/widgets/EntityAvatar.h"
#include "app/widgets/ErrorRetryView.h"
#include "app/widgets/FormField.h"
#include "app/widgets/PageHeader.h"
#include "app/widgets/SearchField.h"
#include "app/widgets/SnackBar.h"
#include "screens/checkout/customers/CustomerIcons.h"
#include "screens/checkout/dialogs/TillDialogParts.h"
#include "screens/checkout/sell/RefreshShift.h"
#include "screens/checkout/till/TillErrorText.h"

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
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace mw {

namespace {

constexpr int kRowHeight = 62;

QString qs(const std::string& s) { return QString::fromStdString(s); }

// An amount of the ledger reply, a number or a decimal text alike; 0 when it is neither.
double amountOf(const Json& value) {
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        bool ok = false;
        const double v = qs(value.get<std::string>()).toDouble(&ok);
        return ok ? v : 0.0;
    }
    return 0.0;
}

QString pointsText(const Json& value) {
    if (value.is_string())
        return qs(value.get<std::string>());
    if (value.is_null())
        return QStringLiteral("0");
    return qs(value.dump());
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
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    loadCustomers();
}

void CustomersScreen::reloadCustomers() { loadCustomers(); }

void CustomersScreen::loadCustomers() {
    state_.load = CustomersScreenState::Load::Running;
    state_.loadError.clear();
    rebuild();
    // The request runs from the event loop, so the page shows its progress first; a newer
    // load supersedes an older one still waiting.
    const int round = ++loadRound_;
    QTimer::singleShot(0, this, [this, round] {
        if (round != loadRound_)
            return;
        try {
            const Json reply = AppState::instance().api().get("/customers");
            if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_array())
                throw std::invalid_argument("The customer list has an unexpected form.");
            std::vector<Customer> customers;
            for (const Json& row : reply["data"])
                customers.push_back(Customer::fromJson(row));
            state_.customers = std::move(customers);
            state_.load = CustomersScreenState::Load::Done;
        } catch (...) {
            state_.load = CustomersScreenState::Load::Failed;
            state_.loadError = tillErrorText(std::current_exception());
        }
        rebuild();
    });
}

void CustomersScreen::rebuild() {
    if (body_) {
        column_->removeWidget(body_);
        body_->deleteLater();
    }
    table_ = nullptr;
    switch (state_.load) {
        case CustomersScreenState::Load::Running: {
            body_ = new QWidget(this);
            auto* centre = new QVBoxLayout(body_);
            centre->addStretch();
            centre->addWidget(new BusySpinner(ActiveTheme::get().colors.primary, 36, body_), 0, Qt::AlignCenter);
            centre->addStretch();
            break;
        }
        case CustomersScreenState::Load::Failed:
            body_ = new ErrorRetryView(mw::tr("Could not load customers.") + QLatin1Char('\n') + state_.loadError,
                                       [this] { reloadCustomers(); }, this);
            break;
        case CustomersScreenState::Load::Done:
            if (state_.customers.empty()) {
                // Offered to everyone: the server decides whether the save is allowed.
                body_ = new EmptyStateView(NavIcons::icon(NavIcons::People, 44, ActiveTheme::get().colors.muted),
                                           mw::tr("No customers yet"),
                                           mw::tr("Add customers to track their purchases and store credit."),
                                           mw::tr("Add customer"), [this] { saveCustomer(std::nullopt); }, this);
            } else {
                body_ = listPage();
            }
            break;
    }
    body_->setObjectName(QStringLiteral("customersBody"));
    column_->addWidget(body_);
}

QWidget* CustomersScreen::listPage() {
    AppState& app = AppState::instance();
    const bool canCreate = app.can(QStringLiteral("customers"), QStringLiteral("create"));
    const bool canEdit = app.can(QStringLiteral("customers"), QStringLiteral("edit"));
    const bool showPoints = app.hasModule(QStringLiteral("loyalty"));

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
    search->setText(state_.searchText);
    actions << search;
    if (canCreate) {
        auto* add = new QPushButton(mw::tr("Add customer"));
        add->setObjectName(QStringLiteral("addCustomer"));
        onThemeChange(add, [add](const Theme& t) { add->setIcon(ViewIcons::plus(18, t.colors.onPrimary)); });
        connect(add, &QPushButton::clicked, this, [this] { saveCustomer(std::nullopt); });
        actions << add;
    }
    layout->addWidget(new PageHeader(mw::tr("Customers"),
                                     QString::number(state_.customers.size()) + QLatin1Char(' ') + mw::tr("customers"),
                                     actions, page));

    std::vector<RecordTableColumn> columns{
        {mw::tr("Customer"), 4},
        {mw::tr("Phone"), 2},
        {mw::tr("Owes the shop"), 2, Qt::AlignRight | Qt::AlignVCenter},
        {mw::tr("Credit limit"), 2, Qt::AlignRight | Qt::AlignVCenter},
    };
    if (showPoints)
        columns.emplace_back(mw::tr("Points"), 1, Qt::AlignRight | Qt::AlignVCenter);
    columns.emplace_back(QString(), 1, Qt::AlignLeft | Qt::AlignVCenter, canEdit ? 112 : 56);
    table_ = new RecordTable(
        std::move(columns), {},
        [this](int row) {
            const auto shown = state_.shown();
            if (row >= 0 && row < static_cast<int>(shown.size())) {
                const Customer customer = *shown[static_cast<std::size_t>(row)];
                loadCustomerLedger(customer);
            }
        },
        kRowHeight, page);
    table_->setObjectName(QStringLiteral("customersTable"));
    layout->addWidget(table_);
    layout->addStretch();
    scroll->setWidget(page);
    // The amounts owed take the theme's amber, which differs between light and dark.
    onThemeChange(table_, [this](const Theme&) { refreshRows(); });
    return scroll;
}

void CustomersScreen::refreshRows() {
    if (!table_)
        return;
    AppState& app = AppState::instance();
    const bool canEdit = app.can(QStringLiteral("customers"), QStringLiteral("edit"));
    const bool showPoints = app.hasModule(QStringLiteral("loyalty"));
    const MoneyFormat money = MoneyFormat::current();
    const auto shown = state_.shown();

    std::vector<RecordTableModel::Row> rows;
    rows.reserve(shown.size());
    for (const Customer* c : shown) {
        RecordTableModel::Row row;
        row.emplace_back(QString());  // the avatar and name stand in a widget of their own
        RecordTableCell phone(qs(c->phone && !c->phone->empty() ? *c->phone
                                 : c->email && !c->email->empty() ? *c->email
                                                                   : std::string("-")));
        phone.muted = true;
        row.push_back(phone);
        if (c->creditBalance > 0) {
            RecordTableCell owes(money.format(c->creditBalance));
            owes.bold = true;
            owes.colour = toneTextColor(Tone::warning);
            row.push_back(owes);
        } else {
            RecordTableCell none(QStringLiteral("-"));
            none.muted = true;
            row.push_back(none);
        }
        RecordTableCell limit(c->creditLimit > 0 ? money.format(c->creditLimit) : QStringLiteral("-"));
        limit.muted = true;
        row.push_back(limit);
        if (showPoints) {
            RecordTableCell points(QString::number(c->loyaltyPoints));
            points.bold = true;
            row.push_back(points);
        }
        row.emplace_back(QString());
        rows.push_back(std::move(row));
    }
    table_->setRows(std::move(rows));

    QTableView* view = table_->view();
    const int actionColumn = showPoints ? 5 : 4;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Customer customer = *shown[i];
        const int r = static_cast<int>(i);

        auto* who = new QWidget;
        who->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* whoRow = new QHBoxLayout(who);
        whoRow->setContentsMargins(12, 0, 8, 0);
        whoRow->setSpacing(12);
        whoRow->addWidget(new EntityAvatar(QStringLiteral("customer"), customer.id, qs(customer.name), 38, 19));
        auto* name = new ElidedLabel(qs(customer.name));
        name->setObjectName(QStringLiteral("customerName"));
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        whoRow->addWidget(name, 1);
        view->setIndexWidget(table_->model()->index(r, 0), who);

        auto* buttons = new QWidget;
        auto* buttonRow = new QHBoxLayout(buttons);
        buttonRow->setContentsMargins(0, 0, 8, 0);
        buttonRow->setSpacing(4);
        buttonRow->addStretch();
        const auto iconButton = [&](const QString& tip, const QString& name,
                                    QIcon (*icon)(int, const QColor&)) {
            auto* b = new QToolButton(buttons);
            b->setObjectName(name);
            b->setToolTip(tip);
            b->setAutoRaise(true);
            b->setIconSize(QSize(20, 20));
            onThemeChange(b, [b, icon](const Theme& t) { b->setIcon(icon(20, t.colors.muted)); });
            buttonRow->addWidget(b);
            return b;
        };
        QToolButton* ledger = iconButton(mw::tr("Ledger"), QStringLiteral("customerLedger"), CustomerIcons::wallet);
        connect(ledger, &QToolButton::clicked, this, [this, customer] { loadCustomerLedger(customer); });
        if (canEdit) {
            QToolButton* edit = iconButton(mw::tr("Edit"), QStringLiteral("customerEdit"), CustomerIcons::pencil);
            connect(edit, &QToolButton::clicked, this, [this, customer] { saveCustomer(customer); });
        }
        view->setIndexWidget(table_->model()->index(r, actionColumn), buttons);
    }
    table_->updateGeometry();
}

void CustomersScreen::loadCustomerLedger(const Customer& customer) {
    Json data;
    try {
        const Json reply = AppState::instance().api().get("/customers/" + std::to_string(customer.id) + "/ledger");
        if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_object())
            return;
        data = reply["data"];
    } catch (...) {
        return;  // a failed ledger opens nothing
    }
    QPointer<CustomersScreen> self(this);
    if (!isVisible())
        return;

    const double balance = amountOf(data.value("credit_balance", Json()));
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("customerLedgerDialog"));
    dialog.setFixedWidth(448);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(8);
    addDialogHeading(&dialog, layout, qs(customer.name) + QStringLiteral(" — ") + mw::tr("Ledger"), QStringLiteral("ledgerTitle"));
    layout->addWidget(line(mw::tr("Credit limit") + QStringLiteral(": ") + formatMoney(amountOf(data.value("credit_limit", Json()))), &dialog));
    layout->addWidget(line(mw::tr("Credit balance") + QStringLiteral(": ") + formatMoney(balance), &dialog));
    layout->addWidget(line(mw::tr("Loyalty points") + QStringLiteral(": ") + pointsText(data.value("loyalty_points", Json())), &dialog));
    layout->addWidget(divider(&dialog));
    layout->addWidget(line(mw::tr("Recent sales"), &dialog, true));

    auto* sales = new QWidget;
    auto* salesColumn = new QVBoxLayout(sales);
    salesColumn->setContentsMargins(0, 0, 0, 0);
    salesColumn->setSpacing(4);
    const Json recent = data.value("recent_sales", Json::array());
    if (!recent.is_array() || recent.empty()) {
        salesColumn->addWidget(mutedLine(mw::tr("No purchases yet."), sales, "ledgerNoSales"));
    } else {
        for (const Json& sale : recent) {
            const QString invoice = sale.value("invoice_number", Json()).is_string()
                                        ? qs(sale["invoice_number"].get<std::string>())
                                        : QString();
            const QString type =
                sale.value("sale_type", Json()).is_string() ? qs(sale["sale_type"].get<std::string>()) : QString();
            salesColumn->addWidget(line(invoice + QStringLiteral(" — ") +
                                            formatMoney(amountOf(sale.value("grand_total", Json()))) +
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
    salesScroll->setMinimumHeight(std::min(320, sales->sizeHint().height()));
    layout->addWidget(salesScroll);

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

void CustomersScreen::recordCustomerPayment(const Customer& customer, double balance) {
    QPointer<CustomersScreen> self(this);
    QString method = QStringLiteral("cash");
    QString amountText = moneyInputText(balance);
    {
        QDialog dialog(this);
        dialog.setObjectName(QStringLiteral("customerPaymentDialog"));
        dialog.setFixedWidth(380);
        auto* layout = new QVBoxLayout(&dialog);
        layout->setContentsMargins(24, 20, 24, 16);
        layout->setSpacing(12);
        addDialogHeading(&dialog, layout, mw::tr("Payment from {name}", {{"name", customer.name}}),
                         QStringLiteral("paymentTitle"));
        layout->addWidget(line(mw::tr("Owes {amount}", {{"amount", formatMoney(balance).toStdString()}}), &dialog));
        auto* amount = new FormField(QStringLiteral("paymentAmount"), mw::tr("Amount received"), &dialog);
        amount->edit()->setText(amountText);
        amount->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        layout->addWidget(amount);
        layout->addWidget(line(mw::tr("Paid by"), &dialog, true));
        auto* methods = new QComboBox(&dialog);
        methods->setObjectName(QStringLiteral("paymentMethod"));
        methods->addItem(mw::tr("Cash"), QStringLiteral("cash"));
        methods->addItem(mw::tr("Card"), QStringLiteral("card"));
        methods->addItem(mw::tr("Mobile wallet"), QStringLiteral("mobile_wallet"));
        layout->addWidget(methods);
        QPushButton* ok = addDialogButtons(&dialog, layout, QStringLiteral("payment"), mw::tr("Record payment"));
        connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        const bool confirmed = dialog.exec() == QDialog::Accepted;
        if (!confirmed || !self)
            return;
        amountText = amount->text();
        method = methods->currentData().toString();
        if (method.isEmpty())
            method = QStringLiteral("cash");
    }

    const Json body{{"amount", parseMoney(amountText).value_or(0.0)}, {"method", method.toStdString()}};
    try {
        AppState::instance().api().post("/customers/" + std::to_string(customer.id) + "/payments", body);
        // Cash paid on the account goes into an open till's drawer: its figures follow at once.
        if (method == QLatin1String("cash"))
            refreshShiftAfterCashMoved(AppState::instance());
        if (!self)
            return;
        SnackBar::of(this).enqueue(mw::tr("Payment recorded."));
    } catch (...) {
        if (!self)
            return;
        SnackBar::of(this).enqueue(tillErrorText(std::current_exception()));
    }
    reloadCustomers();
}

void CustomersScreen::saveCustomer(const std::optional<Customer>& customer) {
    QPointer<CustomersScreen> self(this);
    auto* fields = new CustomFieldsController(QStringLiteral("customer"), this);
    const auto done = [fields] {
        fields->dispose();
        fields->deleteLater();
    };
    fields->load(AppState::instance().api(), customer ? std::optional<std::int64_t>(customer->id) : std::nullopt);
    if (!self)
        return;

    std::optional<std::int64_t> savedId = customer ? std::optional<std::int64_t>(customer->id) : std::nullopt;
    bool stored = false;
    {
        QDialog dialog(this);
        dialog.setObjectName(QStringLiteral("customerEditDialog"));
        auto* outer = new QVBoxLayout(&dialog);
        outer->setContentsMargins(24, 20, 24, 16);
        outer->setSpacing(12);
        addDialogHeading(&dialog, outer, mw::tr(customer ? "Edit Customer" : "Add Customer"),
                         QStringLiteral("customerEditTitle"));
        auto* scroll = new QScrollArea(&dialog);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setStyleSheet(QStringLiteral(
            "QScrollArea, QScrollArea > #qt_scrollarea_viewport, #customerEditForm { background: transparent; }"));
        auto* form = new QWidget(scroll);
        form->setObjectName(QStringLiteral("customerEditForm"));
        form->setFixedWidth(388);
        auto* column = new QVBoxLayout(form);
        // A little room on both sides, so no glyph at either edge is clipped in either direction.
        column->setContentsMargins(4, 0, 4, 0);
        column->setSpacing(12);
        auto* nameField = new FormField(QStringLiteral("customerName"), mw::tr("Name"), form);
        auto* phoneField = new FormField(QStringLiteral("customerPhone"), mw::tr("Phone"), form);
        auto* emailField = new FormField(QStringLiteral("customerEmail"), mw::tr("Email"), form);
        auto* limitField = new FormField(QStringLiteral("customerCreditLimit"), mw::tr("Credit Limit"), form);
        limitField->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        if (customer) {
            nameField->edit()->setText(qs(customer->name));
            phoneField->edit()->setText(qs(customer->phone.value_or("")));
            emailField->edit()->setText(qs(customer->email.value_or("")));
            limitField->edit()->setText(moneyInputText(customer->creditLimit));
        } else {
            limitField->edit()->setText(QStringLiteral("0"));
        }
        for (FormField* f : {nameField, phoneField, emailField, limitField})
            column->addWidget(f);
        column->addWidget(new CustomFieldsSection(fields, form));
        auto* error = new QLabel(form);
        error->setObjectName(QStringLiteral("customerEditError"));
        error->setWordWrap(true);
        error->setTextFormat(Qt::PlainText);
        error->hide();
        setThemedStyleSheet(error, [](const Theme& t) {
            return QStringLiteral("QLabel { color: %1; margin-top: 8px; }").arg(t.colors.error.name());
        });
        column->addWidget(error);
        column->addStretch();
        scroll->setWidget(form);
        scroll->setMinimumWidth(404);
        scroll->setMinimumHeight(std::min(520, form->sizeHint().height()));
        outer->addWidget(scroll, 1);
        QPushButton* save = addDialogButtons(&dialog, outer, QStringLiteral("customerEdit"), mw::tr("Save"));
        // The dialog stays open until the server has stored the customer: a refusal shows its
        // message under the form and keeps everything typed for another try.
        connect(save, &QPushButton::clicked, &dialog, [&, fields, error] {
            if (const auto missing = fields->missingRequiredMessage()) {
                error->setText(*missing);
                error->show();
                return;
            }
            const Json body{{"name", nameField->text().trimmed().toStdString()},
                            {"phone", phoneField->text().trimmed().toStdString()},
                            {"email", emailField->text().trimmed().toStdString()},
                            {"credit_limit", parseMoney(limitField->text()).value_or(0.0)}};
            try {
                ApiClient& api = AppState::instance().api();
                if (savedId) {
                    api.put("/customers/" + std::to_string(*savedId), body);
                } else {
                    const Json reply = api.post("/customers", body);
                    if (reply.is_object() && reply.contains("data") && reply["data"].is_object() &&
                        reply["data"].value("id", Json()).is_number_integer())
                        savedId = reply["data"]["id"].get<std::int64_t>();
                }
                // A new customer stored before its extra fields failed is changed, not added
                // again, on the next try.
                stored = true;
                if (savedId)
                    fields->save(api, *savedId);
            } catch (...) {
                error->setText(tillErrorText(std::current_exception()));
                error->show();
                scroll->ensureWidgetVisible(error);
                return;
            }
            dialog.accept();
        });
        dialog.exec();
    }

    if (!self)
        return;
    done();
    if (stored)
        reloadCustomers();
}

}  // namespace mw

#include "screens/backoffice/suppliers/SupplierAccountPane.h"

#include "app/records/LocalDayText.h"
#include "app/state/AppState.h"
#include "app/tables/RecordTable.h"
#include "app/tables/RecordTableDelegate.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/Tone.h"
#include "app/theme/ViewIcons.h"
#include "app/widgets/feedback/Pill.h"
#include "app/widgets/forms/FormField.h"
#include "app/widgets/lists/FlowLayout.h"
#include "app/widgets/lists/SectionTabs.h"
#include "app/widgets/pictures/EntityAvatar.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/backoffice/purchasing/PurchaseOrderCardDelegate.h"
#include "screens/backoffice/suppliers/SupplierIcons.h"
#include "screens/backoffice/suppliers/SupplierValues.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace mw {

namespace {

constexpr Qt::Alignment kAccountNumeric = Qt::AlignRight | Qt::AlignVCenter;
// The tabs' lists keep this much height; a short screen scrolls the pane instead.
constexpr int kAccountTabMinHeight = 260;
// Narrower than this, the balance stands under the supplier's details instead of beside them.
constexpr int kAccountWideWidth = 560;

QLabel* accountNote(const QString& text, const char* name, QWidget* parent) {
    auto* label = plainLabel(text, parent, name);
    label->setAlignment(Qt::AlignCenter);
    setThemedStyleSheet(
        label, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
    return label;
}

QLabel* accountGreyLine(const QString& text, QWidget* parent, const char* name) {
    auto* label = plainLabel(text, parent, name);
    setThemedStyleSheet(
        label, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
    return label;
}

// The earlier cost with an arrow that says whether the last one rose or fell. Made in the
// parent the table stands in, so that it measures in the table's font.
QWidget* previousCostCell(double last, double before, QWidget* parent) {
    const bool rose = last > before;
    auto* cell = new QWidget(parent);
    cell->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* line = new QHBoxLayout(cell);
    line->setContentsMargins(8, 0, 16, 0);
    line->setSpacing(4);
    line->addStretch();
    auto* amount = plainLine(formatMoney(before), cell, "supplierPreviousCost");
    line->addWidget(amount);
    auto* arrow = new QLabel(cell);
    arrow->setObjectName(rose ? QStringLiteral("supplierPriceUp") : QStringLiteral("supplierPriceDown"));
    arrow->setFixedSize(16, 16);
    onThemeChange(arrow, [arrow, rose](const Theme&) {
        const QIcon icon =
            rose ? SupplierIcons::icon(SupplierIcons::ArrowUp, 16, toneTextColor(Tone::danger))
                 : SupplierIcons::icon(SupplierIcons::ArrowDown, 16, toneTextColor(Tone::brand));
        arrow->setPixmap(icon.pixmap(16, 16));
    });
    line->addWidget(arrow);
    return cell;
}

}  // namespace

SupplierAccountPane::SupplierAccountPane(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("supplierAccount"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("supplierAccountScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* holder = new QWidget(scroll);
    holder->setObjectName(QStringLiteral("supplierAccountHolder"));
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > #qt_scrollarea_viewport, #supplierAccountHolder "
                       "{ background: transparent; }"));
    column_ = new QVBoxLayout(holder);
    column_->setContentsMargins(20, 16, 20, 16);
    column_->setSpacing(0);
    scroll->setWidget(holder);
    outer->addWidget(scroll);
    showAccount(std::nullopt);
}

void SupplierAccountPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBalance();
}

void SupplierAccountPane::placeBalance() {
    // A narrow pane keeps less margin, so its ledger has room for every figure.
    const int side = width() < kAccountWideWidth ? 12 : 20;
    if (column_->contentsMargins().left() != side)
        column_->setContentsMargins(side, 16, side, 16);
    // Beside the name where there is room; under the details in a narrow pane.
    if (headerRow_)
        headerRow_->setDirection(width() < kAccountWideWidth ? QBoxLayout::TopToBottom
                                                             : QBoxLayout::LeftToRight);
}

int SupplierAccountPane::currentTab() const {
    return tabs_ ? tabs_->currentIndex() : 0;
}

void SupplierAccountPane::showAccount(const std::optional<Json>& account) {
    if (tabs_)
        tab_ = tabs_->currentIndex();
    tabs_ = nullptr;
    headerRow_ = nullptr;
    if (content_) {
        // It may be the sender of the click that asked for this: it goes once that is done,
        // and it is no longer one of the pane's children meanwhile.
        column_->removeWidget(content_);
        content_->hide();
        content_->setParent(nullptr);
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    column_->addWidget(content_);
    auto* layout = new QVBoxLayout(content_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    if (!account || !account->is_object()) {
        shownId_.reset();
        layout->addWidget(accountNote(mw::tr("Choose a supplier"), "supplierNone", content_), 1);
        content_->show();
        return;
    }
    const std::optional<std::int64_t> id = supplierId(*account);
    if (id != shownId_)
        tab_ = 0;
    shownId_ = id;

    layout->addWidget(header(*account));
    layout->addWidget(buttons(*account));
    auto* pages = new QStackedWidget(content_);
    pages->setMinimumHeight(kAccountTabMinHeight);
    pages->addWidget(ledgerTab(*account));
    pages->addWidget(ordersTab(*account));
    pages->addWidget(pricesTab(*account));
    tabs_ =
        new SectionTabs(pages, {mw::tr("Account"), mw::tr("Orders"), mw::tr("Prices")}, QMargins(), content_);
    tabs_->setObjectName(QStringLiteral("supplierTabs"));
    tabs_->setCurrentIndex(tab_);
    layout->addWidget(tabs_, 0, Qt::AlignLeading);
    layout->addWidget(pages, 1);
    // Shown at once with all it holds, not when the event loop comes round.
    content_->show();
}

QWidget* SupplierAccountPane::header(const Json& account) {
    auto* box = new QWidget(content_);
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight, box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    headerRow_ = row;
    auto* identity = new QHBoxLayout;
    identity->setSpacing(14);
    const QString name = supplierText(account, "name");
    identity->addWidget(new EntityAvatar(QStringLiteral("supplier"), supplierId(account).value_or(0), name,
                                         64, 14, AvatarFit::Cover, box),
                        0, Qt::AlignTop);

    auto* details = new QVBoxLayout;
    details->setSpacing(4);
    auto* title = plainLabel(name, box, "supplierName");
    onThemeChange(title, [title](const Theme& t) { title->setFont(t.textFont(TextRole::TitleLarge)); });
    details->addWidget(title);
    const QString contact = joinedDetails({supplierText(account, "contact_person"),
                                           supplierText(account, "phone"), supplierText(account, "email")});
    if (!contact.isEmpty())
        details->addWidget(accountGreyLine(contact, box, "supplierContact"));
    const QString address = supplierText(account, "address");
    if (!address.isEmpty())
        details->addWidget(accountGreyLine(address, box, "supplierAddress"));
    const auto terms = static_cast<long long>(replyNumberAt(account, "terms_days"));
    const QString tax = supplierText(account, "tax_number");
    if (terms > 0 || !tax.isEmpty()) {
        const QString termsText = terms > 0 ? mw::tr("Terms") + QStringLiteral(": ") +
                                                  QString::number(terms) + QLatin1Char(' ') + mw::tr("days")
                                            : QString();
        details->addWidget(accountGreyLine(joinedDetails({termsText, tax}), box, "supplierTerms"));
    }
    details->addStretch();
    identity->addLayout(details, 1);
    row->addLayout(identity, 1);

    auto* owed = new QVBoxLayout;
    owed->setSpacing(2);
    const bool overLimit = account.value("over_limit", Json(false)) == Json(true);
    auto* caption = plainLine(mw::tr("We owe"), box, "supplierOwedCaption");
    caption->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    auto* balance = plainLine(formatMoney(replyNumberAt(account, "balance")), box, "supplierBalance");
    balance->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    QLabel* warning = nullptr;
    if (overLimit) {
        warning = plainLine(mw::tr("Over the credit limit"), box, "supplierOverLimit");
        warning->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    }
    onThemeChange(balance, [caption, balance, warning, overLimit](const Theme& t) {
        const QFont small = t.textFont(TextRole::BodySmall);
        caption->setFont(small);
        caption->setStyleSheet(QStringLiteral("color: %1;").arg(t.colors.muted.name()));
        QFont big = t.textFont(TextRole::BodyLarge);
        big.setPointSizeF(26);
        big.setWeight(QFont::ExtraBold);
        balance->setFont(big);
        balance->setStyleSheet(overLimit
                                   ? QStringLiteral("color: %1;").arg(toneTextColor(Tone::danger).name())
                                   : QStringLiteral("color: %1;").arg(t.colors.text.name()));
        if (warning) {
            warning->setFont(small);
            warning->setStyleSheet(QStringLiteral("color: %1;").arg(toneTextColor(Tone::danger).name()));
        }
    });
    owed->addWidget(caption);
    owed->addWidget(balance);
    if (warning)
        owed->addWidget(warning);
    owed->addStretch();
    row->addLayout(owed);
    placeBalance();
    return box;
}

QWidget* SupplierAccountPane::buttons(const Json& account) {
    AppState& app = AppState::instance();
    auto* box = new QWidget(content_);
    auto* flow = new FlowLayout(box, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    if (app.user().can(QStringLiteral("purchasing"), QStringLiteral("create"))) {
        auto* pay = new QPushButton(mw::tr("Pay supplier"), box);
        pay->setObjectName(QStringLiteral("supplierPay"));
        pay->setEnabled(replyNumberAt(account, "balance") > 0);
        onThemeChange(pay, [pay](const Theme& t) {
            pay->setIcon(SupplierIcons::icon(SupplierIcons::Payments, 18, t.colors.onPrimary));
        });
        connect(pay, &QPushButton::clicked, this, &SupplierAccountPane::payRequested);
        flow->addWidget(pay);
        auto* credit = new QPushButton(mw::tr("Credit note"), box);
        credit->setObjectName(QStringLiteral("supplierCredit"));
        credit->setProperty("variant", QStringLiteral("outlined"));
        onThemeChange(credit, [credit](const Theme& t) {
            credit->setIcon(SupplierIcons::icon(SupplierIcons::Undo, 18, t.colors.primary));
        });
        connect(credit, &QPushButton::clicked, this, &SupplierAccountPane::creditRequested);
        flow->addWidget(credit);
    }
    if (app.user().can(QStringLiteral("purchasing"), QStringLiteral("edit"))) {
        auto* edit = new QPushButton(mw::tr("Edit"), box);
        edit->setObjectName(QStringLiteral("supplierEdit"));
        edit->setProperty("variant", QStringLiteral("outlined"));
        onThemeChange(edit,
                      [edit](const Theme& t) { edit->setIcon(ViewIcons::pencil(18, t.colors.primary)); });
        connect(edit, &QPushButton::clicked, this, &SupplierAccountPane::editRequested);
        flow->addWidget(edit);
    }
    return box;
}

namespace {

constexpr int kLedgerRowHeight = 48;
constexpr int kLedgerEntryColumn = 1;

// While the ledger's entry column is narrower than its longest reference (beside amounts of
// lakhs on a small screen), its rows are a line taller, so the reference breaks after a hyphen
// instead of ending in "…"; wider, they are back to one line of room for the entry's two.
class LedgerRowFit : public QObject {
  public:
    LedgerRowFit(RecordTable* table, const QStringList& references) : QObject(table), table_(table) {
        const QFont small = RecordTableDelegate::followingLineFont(table->view()->font());
        for (const QString& reference : references)
            widest_ = std::max(widest_, RecordTableDelegate::cellWidth(RecordTableCell(reference), small));
        table->view()->viewport()->installEventFilter(this);
        fit();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            fit();
        return QObject::eventFilter(watched, event);
    }

  private:
    void fit() {
        const std::vector<int> widths = table_->columnWidths(table_->view()->viewport()->width());
        const bool cut = kLedgerEntryColumn < static_cast<int>(widths.size()) &&
                         widths[kLedgerEntryColumn] > 0 && widths[kLedgerEntryColumn] < widest_;
        // Room for three lines of the cell's font, as the table counts the lines a row holds.
        const int threeLines = 3 * QFontMetrics(table_->view()->font()).lineSpacing() + 4;
        table_->setRowHeight(cut ? std::max(kLedgerRowHeight, threeLines) : kLedgerRowHeight);
    }

    RecordTable* table_;
    int widest_ = 0;
};

}  // namespace

QWidget* SupplierAccountPane::ledgerTab(const Json& account) {
    const Json ledger = account.value("ledger", Json::array());
    if (!ledger.is_array() || ledger.empty())
        return accountNote(mw::tr("Nothing recorded yet. Receiving a purchase order adds a bill."),
                           "supplierLedgerEmpty", content_);
    std::vector<RecordTableColumn> columns;
    columns.reserve(4);
    columns.emplace_back(mw::tr("Date"), 3);
    // A date cut short reads as another day: it is as wide as the widest, like the amounts.
    columns.back().figures = true;
    // The reference follows the entry's name in its cell: a column of its own would leave the
    // figures no room in a narrow pane.
    columns.emplace_back(mw::tr("Entry"), 7);
    // In a narrow pane the entry and its reference go on to a second line rather than lose the
    // order or cheque number, and a reference still too long for it on to a third.
    columns.back().lines = 3;
    columns.emplace_back(mw::tr("Amount"), 3, kAccountNumeric);
    columns.emplace_back(mw::tr("Balance"), 3, kAccountNumeric);
    std::vector<RecordTableModel::Row> rows;
    rows.reserve(ledger.size());
    QStringList references;
    for (const Json& entry : ledger) {
        RecordTableModel::Row row;
        row.emplace_back(localDayText(supplierText(entry, "date")));
        references << supplierText(entry, "reference");
        const QString kind = supplierText(entry, "kind");
        // The opening line's stored note only repeats its entry name, in English.
        QString note = supplierText(entry, "note");
        if (kind == QLatin1String("opening") && note == QLatin1String("Opening balance"))
            note.clear();
        row.emplace_back(joinedDetails({ledgerEntryName(kind), supplierText(entry, "reference"), note}));
        const double amount = replyNumberAt(entry, "amount");
        RecordTableCell amountCell(formatMoney(amount));
        if (amount < 0)
            amountCell.colour = creditAmountColour();
        row.push_back(amountCell);
        row.emplace_back(formatMoney(replyNumberAt(entry, "balance")));
        rows.push_back(std::move(row));
    }
    auto* table = new RecordTable(std::move(columns), std::move(rows), {}, kLedgerRowHeight, content_);
    table->setObjectName(QStringLiteral("supplierLedger"));
    new LedgerRowFit(table, references);
    // The figures take their width and the entry and reference share the rest, over two lines
    // and then cut short with the whole text in their tooltip, so nothing that counts needs a
    // sideways scroll.
    return table;
}

QWidget* SupplierAccountPane::ordersTab(const Json& account) {
    const Json orders = account.value("orders", Json::array());
    if (!orders.is_array() || orders.empty())
        return accountNote(mw::tr("No purchase orders for this supplier yet."), "supplierOrdersEmpty",
                           content_);
    auto* scroll = new QScrollArea(content_);
    scroll->setObjectName(QStringLiteral("supplierOrders"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(scroll);
    list->setObjectName(QStringLiteral("supplierOrderList"));
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > #qt_scrollarea_viewport, #supplierOrderList "
                       "{ background: transparent; }"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const Json& order : orders) {
        auto* card = new QFrame(list);
        card->setObjectName(QStringLiteral("supplierOrder"));
        setThemedStyleSheet(card, [](const Theme& t) {
            return QStringLiteral(
                       "QFrame#supplierOrder { background: %1; border: 1px solid %2; border-radius: 12px; }")
                .arg(t.colors.surface.name(), t.colors.border.name());
        });
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(14, 10, 14, 10);
        auto* left = new QVBoxLayout;
        left->setSpacing(2);
        auto* number = plainLine(supplierText(order, "po_number"), card, "supplierOrderNumber");
        QFont bold = number->font();
        bold.setWeight(QFont::DemiBold);
        number->setFont(bold);
        left->addWidget(number);
        left->addWidget(
            accountGreyLine(localDayText(supplierText(order, "created_at")), card, "supplierOrderDate"));
        row->addLayout(left, 1);
        auto* right = new QVBoxLayout;
        right->setSpacing(4);
        auto* subtotal = plainLine(formatMoney(replyNumberAt(order, "subtotal")), card, "supplierOrderTotal");
        subtotal->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        right->addWidget(subtotal, 0, Qt::AlignTrailing);
        // Named as the purchase orders screen names it, in the language.
        const QString status =
            PurchaseOrderCardDelegate::statusText(supplierText(order, "status").toStdString());
        auto* pill = new Pill(status, toneColor(Tone::brand), card);
        pill->setObjectName(QStringLiteral("supplierOrderStatus"));
        right->addWidget(pill, 0, Qt::AlignTrailing);
        row->addLayout(right);
        column->addWidget(card);
    }
    column->addStretch();
    scroll->setWidget(list);
    return scroll;
}

QWidget* SupplierAccountPane::pricesTab(const Json& account) {
    const Json prices = account.value("prices", Json::array());
    if (!prices.is_array() || prices.empty())
        return accountNote(mw::tr("Prices appear once stock has been received from this supplier."),
                           "supplierPricesEmpty", content_);
    // The earlier price and its arrow stand in a widget of their own; its column is as wide as
    // the widest of them, as a figure column is as wide as its widest figure.
    std::vector<QWidget*> earlier(prices.size(), nullptr);
    int earlierWidth = 0;
    for (std::size_t i = 0; i < prices.size(); ++i) {
        if (!prices[i].value("previous_cost", Json()).is_number())
            continue;
        earlier[i] = previousCostCell(replyNumberAt(prices[i], "last_cost"),
                                      replyNumberAt(prices[i], "previous_cost"), content_);
        earlierWidth = std::max(earlierWidth, earlier[i]->sizeHint().width());
    }
    std::vector<RecordTableColumn> columns;
    columns.reserve(4);
    columns.emplace_back(mw::tr("Product"), 3);
    columns.emplace_back(mw::tr("Last cost"), 2, kAccountNumeric);
    columns.emplace_back(mw::tr("Before that"), 2, kAccountNumeric);
    columns.back().minWidth = earlierWidth;
    columns.emplace_back(mw::tr("Last received"), 2);
    // A date cut short reads as another day: it is as wide as the widest, like the amounts. In a
    // pane too narrow for all four it gives way to the name and the costs.
    columns.back().figures = true;
    columns.back().givesWay = 1;
    std::vector<RecordTableModel::Row> rows;
    rows.reserve(prices.size());
    for (std::size_t i = 0; i < prices.size(); ++i) {
        const Json& price = prices[i];
        RecordTableModel::Row row;
        row.emplace_back(supplierText(price, "product"));
        row.emplace_back(formatMoney(replyNumberAt(price, "last_cost")));
        row.emplace_back(earlier[i] ? QString() : QStringLiteral("-"));
        row.emplace_back(localDayText(supplierText(price, "last_date")));
        rows.push_back(std::move(row));
    }
    auto* table = new RecordTable(std::move(columns), std::move(rows), {}, 48, content_);
    table->setObjectName(QStringLiteral("supplierPrices"));
    for (std::size_t i = 0; i < earlier.size(); ++i)
        if (earlier[i])
            table->view()->setIndexWidget(table->model()->index(static_cast<int>(i), 2), earlier[i]);
    // The figures take their width and the product's name the rest, so the tab fits the pane
    // without a sideways scroll.
    return table;
}

}  // namespace mw

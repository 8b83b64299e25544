/*
 * Shows the expenses of a chosen period as cards under their total, and lets them be added,
 * edited, deleted and exported. state_ ties the parts together: the range bar's callback writes
 * the period, load() makes the page fetch it, takeReply() stores the rows, categories and total,
 * and buildList(), showState() and exportCsv() read them. A change is not patched into the list:
 * an accepted dialog or a completed delete calls load(), so the total and the cards come from the
 * same reply. What a user may do is asked of the signed-in user's permissions.
 */
#include "screens/reports/expenses/ExpensesScreen.h"

#include "app/kit/ListPage.h"
#include "app/kit/RowActionGuard.h"
#include "app/kit/ScreenCall.h"
#include "app/state/AppState.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/ViewIcons.h"
#include "app/widgets/feedback/EmptyStateView.h"
#include "app/widgets/forms/FormField.h"
#include "core/values/Numbers.h"
#include "documents/TableExport.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/reports/expenses/ExpenseDialog.h"
#include "screens/reports/ranges/MonthRangeBar.h"
#include "screens/reports/ranges/ReportCards.h"
#include "screens/reports/ranges/ReportIcons.h"
#include "screens/reports/ranges/ReportValues.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace mw {

namespace {

// Names the permission area in the can() checks and is also handed to the table export, so
// changing it affects both.
const QString kExpenses = QStringLiteral("expenses");

// Gives the row buttons one size and look. The icon is left to the caller, who sets it through a
// theme hook because its colour depends on the theme.
QToolButton* rowButton(const char* name, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(36, 36);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

// Turns a stored payment method into the English text used as translation key: "mobile_wallet"
// becomes "Mobile wallet" and "cash" becomes "Cash". Only a first letter from a to z is raised, so
// a method typed in another script stays as it is. The emptiness test must come first, as at(0)
// needs a character.
QString ExpensesScreen::paidByText(const QString& paidBy) {
    QString text = paidBy;
    text.replace(QStringLiteral("mobile_wallet"), QStringLiteral("Mobile wallet"));
    if (!text.isEmpty() && text.at(0) >= QLatin1Char('a') && text.at(0) <= QLatin1Char('z'))
        text[0] = text.at(0).toUpper();
    return mw::tr(text);
}

ExpensesScreen::ExpensesScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("expensesScreen"));
    // Set before the bar is built, since the bar takes this range as its starting one and the
    // first load asks for it.
    state_.range = MonthRangeBar::thisMonth();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(14);

    // Both buttons are created ahead of the bar because they are passed to it for display.
    export_ = ReportCards::exportButton(mw::tr("Export CSV"), this);
    connect(export_, &QPushButton::clicked, this, [this] { exportCsv(); });
    add_ = new QPushButton(mw::tr("Add expense"), this);
    add_->setObjectName(QStringLiteral("addExpense"));
    onThemeChange(add_, [b = add_](const Theme& t) { b->setIcon(ViewIcons::plus(18, t.colors.onPrimary)); });
    connect(add_, &QPushButton::clicked, this, [this] { showExpenseDialog(std::nullopt); });
    // Hidden until showState() finds categories: at this point none have been loaded, and the
    // dialog would have nothing to offer.
    add_->hide();
    bar_ = new MonthRangeBar(
        state_.range, [this](const QDateTime& from, const QDateTime& to) { onRangeChanged(from, to); },
        {export_, add_}, this);
    column->addWidget(bar_);

    page_ = new ListPage(QStringLiteral("expensesBody"), this);
    // The first function makes the request and reads the range each time it is called, so a reload
    // follows the current period. The second stores the reply and tells whether there is anything
    // to list.
    page_->setSource(
        [this] {
            return AppState::instance().api().get(
                "/expenses?from=" + isoDateText(state_.range.from).toStdString() +
                "&to=" + isoDateText(state_.range.to).toStdString());
        },
        [this](const Json& reply) { return takeReply(reply); });
    // The empty view and the list are passed as functions, so they are built when needed, from the
    // state of that moment. The page is the parent of both.
    page_->setViews(
        mw::tr("Could not load expenses."),
        [this]() -> QWidget* {
            return new EmptyStateView(ReportIcons::icon(ReportIcons::Receipt, 40, ReportCards::brand()),
                                      mw::tr("No expenses in this period"),
                                      mw::tr("Rent, wages, electricity... add them to see your real profit."),
                                      std::nullopt, {}, page_);
        },
        [this]() -> QWidget* { return buildList(page_); });
    // The buttons depend on the loaded data and on the user's rights, so they are brought up to
    // date when either one changes.
    connect(page_, &ListPage::statusChanged, this, [this] { showState(); });
    connect(&AppState::instance().user(), &SignedInUser::changed, this, [this] { showState(); });
    column->addWidget(page_, 1);
    // Comes last, as the page needs its source and views before it can load.
    load();
}

// Takes over a reply and returns true if it has rows. The shape is checked before state_ is
// touched, so a malformed reply throws and leaves the previous rows, categories and total
// together.
bool ExpensesScreen::takeReply(const Json& reply) {
    if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_array())
        throw std::invalid_argument("The expenses came back in an unexpected form.");
    state_.rows = reply["data"];
    // The list is appended to below, so without this each reload would repeat the categories.
    state_.categories.clear();
    for (const Json& name : replyList(reply, "categories"))
        state_.categories << (name.is_string() ? QString::fromStdString(name.get<std::string>())
                                               : numberText(name));
    state_.total = replyNumberAt(reply, "total");
    return !state_.rows.empty();
}

void ExpensesScreen::showState() {
    // Exporting needs rows, while adding does not: a period without expenses still shows the add
    // button if categories came with the reply.
    export_->setEnabled(!state_.rows.empty());
    add_->setVisible(!state_.categories.isEmpty() &&
                     AppState::instance().user().can(kExpenses, QStringLiteral("create")));
}

void ExpensesScreen::load() {
    bar_->refresh();
    page_->reload();
}

// Stores the new period before loading, because the request reads it from state_.
void ExpensesScreen::onRangeChanged(const QDateTime& from, const QDateTime& to) {
    state_.range = DateRange{from, to};
    load();
}

// Builds the scrolling list from state_ and returns it for the page to show. The permissions are
// asked once per build, so the cards of one list agree with each other.
QWidget* ExpensesScreen::buildList(QWidget* parent) {
    const AppState& app = AppState::instance();
    const bool mayEdit = app.user().can(kExpenses, QStringLiteral("edit"));
    const bool mayDelete = app.user().can(kExpenses, QStringLiteral("delete"));
    // Filled in by scrollingColumn() through its reference parameter; the line that asks for its
    // parent widget depends on that call having run.
    QVBoxLayout* column = nullptr;
    auto* scroll = ReportCards::scrollingColumn(parent, column);
    QWidget* body = column->parentWidget();
    column->setSpacing(10);

    auto* totalCard = new QFrame(body);
    totalCard->setObjectName(QStringLiteral("expensesTotalCard"));
    totalCard->setProperty("card", true);
    auto* totalRow = new QHBoxLayout(totalCard);
    totalRow->setContentsMargins(18, 14, 18, 14);
    auto* totalLabel = plainLine(mw::tr("Total expenses"), totalCard, "expensesTotalLabel");
    // Kept in a variable because the titles of the cards below use the same font.
    QFont semi = totalLabel->font();
    semi.setWeight(QFont::DemiBold);
    totalLabel->setFont(semi);
    auto* totalValue = plainLine(numberRun(formatMoney(state_.total)), totalCard, "expensesTotal");
    QFont heavy = totalValue->font();
    heavy.setPixelSize(18);
    heavy.setWeight(QFont::ExtraBold);
    totalValue->setFont(heavy);
    totalRow->addWidget(totalLabel, 1);
    totalRow->addWidget(totalValue);
    column->addWidget(totalCard);

    for (const Json& row : state_.rows) {
        auto* card = new QFrame(body);
        card->setObjectName(QStringLiteral("expenseCard"));
        card->setProperty("card", true);
        auto* line = new QHBoxLayout(card);
        line->setContentsMargins(18, 12, 10, 12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        // The suggested categories are translated; the shop's own show as they are.
        const QString category = textAt(row, "category");
        auto* title = plainLine(mw::tr(category) + QStringLiteral(" \u00B7 ") +
                                    numberRun(MoneyFormat::current().format(replyNumberAt(row, "amount"))),
                                card, "expenseTitle");
        title->setFont(semi);
        QString subtitle = numberRun(textAt(row, "expense_date")) + QStringLiteral("  \u00B7  ") +
                           paidByText(textAt(row, "paid_by"));
        // The note is optional and brings its own separator, so a row without one does not end in
        // a dangling dot.
        if (const QString note = textAt(row, "note"); !note.isEmpty())
            subtitle += QStringLiteral("  \u00B7  ") + note;
        auto* sub = plainLine(subtitle, card, "expenseSubtitle");
        sub->setWordWrap(true);
        setThemedStyleSheet(
            sub, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
        texts->addWidget(title);
        texts->addWidget(sub);
        line->addLayout(texts, 1);
        if (mayEdit) {
            auto* edit = rowButton("expenseEdit", mw::tr("Edit expense"), card);
            onThemeChange(edit,
                          [edit](const Theme& t) { edit->setIcon(ViewIcons::pencil(20, t.colors.muted)); });
            // The row is copied into the handler. A reference would point into state_.rows, which
            // the next reply replaces.
            RowActionGuard::onClick(edit, [this, row] { showExpenseDialog(row); });
            line->addWidget(edit);
        }
        if (mayDelete) {
            auto* bin = rowButton("expenseDelete", mw::tr("Delete"), card);
            onThemeChange(bin, [bin](const Theme& t) {
                bin->setIcon(ReportIcons::icon(ReportIcons::Bin, 20, t.colors.error));
            });
            RowActionGuard::onClick(bin, [this, row, bin] { deleteExpense(row, bin); });
            line->addWidget(bin);
        }
        column->addWidget(card);
    }
    // Takes up the spare height, so that a few cards stay at the top instead of spreading out.
    column->addStretch(1);
    return scroll;
}

// Opens the form for a stored row, or for a new expense when there is none. exec() waits until the
// dialog closes, so it can live on the stack; a cancelled dialog causes no reload.
void ExpensesScreen::showExpenseDialog(const std::optional<Json>& row) {
    ExpenseDialog dialog(row, state_.categories, this);
    if (dialog.exec() == QDialog::Accepted)
        load();
}

void ExpensesScreen::deleteExpense(const Json& row, QWidget* button) {
    // Only a whole-number id can be turned into the address of the request, so any other row is
    // left alone. The id is copied into the request function, which then needs neither the row nor
    // its card.
    const Json id = row.value("id", Json());
    if (!id.is_number_integer())
        return;
    // A refused delete says why in the snack bar; the list stays as it was.
    ScreenCall::start(
        this, button,
        [id] {
            return AppState::instance().api().del("/expenses/" + std::to_string(id.get<std::int64_t>()));
        },
        [this](const Json&) { load(); });
}

// Writes out the rows already loaded, without a new request, so the export matches the period on
// screen.
void ExpensesScreen::exportCsv() {
    ExportRows rows;
    for (const Json& row : state_.rows) {
        ExportRow line;
        // The order of these keys must match the column titles passed to exportTable() below. A
        // missing key gives a null cell, which keeps the later cells under their own titles.
        for (const char* key : {"expense_date", "category", "amount", "paid_by", "note"})
            line.push_back(row.value(key, Json()));
        rows.push_back(std::move(line));
    }
    if (rows.empty())
        return;
    exportTable(export_,
                {mw::tr("Date"), mw::tr("Category"), mw::tr("Amount"), mw::tr("Paid by"), mw::tr("Note")},
                kExpenses, rows, mw::tr("Expenses"), {2});
}

}  // namespace mw

/*
 * Loads the profit and loss figures of a month range and lays them out as one card, with an export
 * of the same figures. The range bar writes state_.range and calls load(); the page's request
 * reads that range, and a reply that passes the check leaves its "data" map in state_.data. The
 * statement and the export both read this stored map, so neither sends a request of its own.
 */
#include "screens/reports/reports/ProfitLossReport.h"

#include "app/kit/ListPage.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/Tone.h"
#include "app/widgets/forms/FormField.h"
#include "core/values/Numbers.h"
#include "documents/TableExport.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/reports/ranges/MonthRangeBar.h"
#include "screens/reports/ranges/ReportCards.h"
#include "screens/reports/ranges/ReportValues.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <stdexcept>

namespace mw {

namespace {

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setProperty("divider", true);
    line->setFixedHeight(1);
    return line;
}

}  // namespace

ProfitLossReport::ProfitLossReport(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("profitLossReport"));
    // Set before the bar is made, since the bar starts from this range and so does the first
    // request.
    state_.range = MonthRangeBar::thisMonth();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(14);
    // Made ahead of the bar, which is given the button in its list of widgets.
    export_ = ReportCards::exportButton(mw::tr("Export CSV"), this);
    connect(export_, &QPushButton::clicked, this, [this] { exportStatement(); });
    bar_ = new MonthRangeBar(
        state_.range,
        [this](const QDateTime& from, const QDateTime& to) {
            // The range must be stored before load() runs, because the request is put together
            // from state_.range at the time it is sent.
            state_.range = DateRange{from, to};
            load();
        },
        {export_}, this);
    column->addWidget(bar_);
    page_ = new ListPage(QStringLiteral("profitLossBody"), this);
    page_->setSource(
        [this] {
            return AppState::instance().api().get(
                "/reports/pnl?from=" + isoDateText(state_.range.from).toStdString() +
                "&to=" + isoDateText(state_.range.to).toStdString());
        },
        [this](const Json& reply) {
            // The order of the tests matters: a const Json may not be indexed by a key it lacks,
            // so contains() comes before the lookup. A throw here happens before the assignment
            // below, so a reply of the wrong form leaves the earlier figures as they were.
            if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_object())
                throw std::invalid_argument("The statement has an unexpected form.");
            state_.data = reply["data"];
            return true;
        });
    page_->setViews(mw::tr("Could not load this report."), {},
                    [this]() -> QWidget* { return buildStatement(page_); });
    // The test is on the stored figures, not on the page's status: data starts as null and becomes
    // an object with the first reply that passes the check.
    connect(page_, &ListPage::statusChanged, this, [this] { export_->setEnabled(!state_.data.is_null()); });
    column->addWidget(page_, 1);
    load();
}

// Uses both bar_ and page_, so the constructor calls it last, when both exist.
void ProfitLossReport::load() {
    bar_->refresh();
    page_->reload();
}

// Builds a row in which the label takes the spare width and so pushes the suffix and the amount to
// the far end. Bold lines are also larger, 18 pixels against 15, which sets the two profit lines
// apart from the others.
QWidget* ProfitLossReport::statementLine(const QString& label, double amount, bool bold, const QColor& colour,
                                         const QString& suffix, QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("statementLine"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(0);
    QFont font = line->font();
    font.setPixelSize(bold ? 18 : 15);
    font.setWeight(bold ? QFont::ExtraBold : QFont::Medium);
    // An invalid colour gives an empty style sheet, so the label and the amount keep the colour
    // they would have anyway.
    const QString colourStyle =
        colour.isValid() ? QStringLiteral("color: %1;").arg(colour.name()) : QString();
    auto* name = plainLine(label, line);
    // buildStatement() looks the label up by this name to indent it, so the two must be changed
    // together.
    name->setObjectName(QStringLiteral("statementLabel"));
    name->setFont(font);
    name->setStyleSheet(colourStyle);
    row->addWidget(name, 1);
    // Without a suffix the gap of 12 pixels is left out along with the label.
    if (!suffix.isEmpty()) {
        auto* extra = plainLine(numberRun(suffix), line);
        extra->setObjectName(QStringLiteral("statementSuffix"));
        setThemedStyleSheet(
            extra, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
        row->addWidget(extra);
        row->addSpacing(12);
    }
    auto* figure = plainLine(numberRun(formatMoney(amount)), line);
    figure->setObjectName(QStringLiteral("statementAmount"));
    figure->setFont(font);
    figure->setStyleSheet(colourStyle);
    row->addWidget(figure);
    return line;
}

// Takes every amount, the two profits included, from the stored reply; nothing is added up here.
// Only the signs are changed, for the cost and the expenses.
QWidget* ProfitLossReport::buildStatement(QWidget* parent) const {
    const Json& d = state_.data;
    QVBoxLayout* column = nullptr;
    auto* scroll = ReportCards::scrollingColumn(parent, column);
    QWidget* body = column->parentWidget();
    column->setSpacing(10);
    auto* card = new QFrame(body);
    card->setObjectName(QStringLiteral("statementCard"));
    card->setProperty("card", true);
    auto* lines = new QVBoxLayout(card);
    lines->setContentsMargins(20, 16, 20, 16);
    lines->setSpacing(2);
    // A default QColor is invalid, which statementLine() takes as no colour of its own.
    const QColor plain;
    const auto marginSuffix = [&d](const char* key) { return marginText(d.value(key, Json())); };
    lines->addWidget(
        statementLine(mw::tr("Revenue (ex tax)"), replyNumberAt(d, "revenue"), false, plain, {}, card));
    // The reply gives the cost as a positive number, and the minus makes it read as a deduction:
    // with a revenue of 1000 and a cost of 600, the line shows -600 above a gross profit of 400.
    lines->addWidget(
        statementLine(mw::tr("Cost of goods"), -replyNumberAt(d, "cost_of_goods"), false, plain, {}, card));
    lines->addWidget(divider(card));
    lines->addWidget(statementLine(mw::tr("Gross profit"), replyNumberAt(d, "gross_profit"), true, plain,
                                   marginSuffix("gross_margin"), card));
    lines->addSpacing(12);
    auto* heading = plainLine(mw::tr("Expenses"), card);
    heading->setObjectName(QStringLiteral("statementExpensesHeading"));
    heading->setFont(ActiveTheme::get().textFont(TextRole::TitleMedium));
    lines->addWidget(heading);
    const Json& categories = replyList(d, "expenses_by_category");
    if (categories.empty()) {
        auto* none = plainLine(mw::tr("No expenses recorded in this period."), card);
        none->setObjectName(QStringLiteral("statementNoExpenses"));
        setThemedStyleSheet(
            none, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
        lines->addWidget(none);
    }
    // With no categories this loop adds nothing, so the message above stands alone under the
    // heading.
    for (const Json& category : categories) {
        // The suggested categories read in the language, as in the Expenses tab; the shop's own
        // show as typed.
        const QString name = textAt(category, "category");
        QWidget* line =
            statementLine(mw::tr(name), -replyNumberAt(category, "total"), false, plain, {}, card);
        // Set in under their heading from the edge the language starts at: leading blanks
        // indented an English name only in an English screen.
        line->findChild<QLabel*>(QStringLiteral("statementLabel"))->setIndent(12);
        lines->addWidget(line);
    }
    lines->addWidget(divider(card));
    // Read once because it gives both the figure and its colour: -50 takes the danger tone, while
    // zero counts as success.
    const double net = replyNumberAt(d, "net_profit");
    lines->addWidget(statementLine(mw::tr("Net profit"), net, true,
                                   toneTextColor(net < 0 ? Tone::danger : Tone::success),
                                   marginSuffix("net_margin"), card));
    column->addWidget(card);
    column->addWidget(ReportCards::note(mw::tr("Cost of goods uses each item's current cost price. Add "
                                               "expenses (rent, wages...) in the Expenses tab."),
                                        body));
    column->addStretch(1);
    return scroll;
}

// Being public, it can be called without the button, so it checks for itself that a reply has been
// stored.
void ProfitLossReport::exportStatement() {
    const Json& d = state_.data;
    if (d.is_null())
        return;
    const auto value = [&d](const char* key) { return d.value(key, Json()); };
    // The amount stays a Json value and is not turned into text, so a figure missing from the
    // reply goes out as null.
    const auto line = [](const QString& label, Json amount) {
        return ExportRow{Json(label.toStdString()), std::move(amount)};
    };
    // The lines' names as the statement shows them; the amounts as the reply gives them (cost and
    // expenses positive).
    ExportRows rows{line(mw::tr("Revenue (ex tax)"), value("revenue")),
                    line(mw::tr("Cost of goods"), value("cost_of_goods")),
                    line(mw::tr("Gross profit"), value("gross_profit"))};
    for (const Json& category : replyList(d, "expenses_by_category")) {
        // A suggested category in the language, as the statement shows it.
        const QString name = textAt(category, "category");
        // The category is translated first and then put into the translated pattern, so in English
        // "Rent" becomes "Expense: Rent".
        rows.push_back(line(mw::tr("Expense: {category}", {{"category", mw::tr(name).toStdString()}}),
                            category.value("total", Json())));
    }
    // This sum appears in the export only; the card lists the categories without a total.
    rows.push_back(line(mw::tr("Total expenses"), value("expenses")));
    rows.push_back(line(mw::tr("Net profit"), value("net_profit")));
    // The closing 1 marks the amount as the money column, counted from zero.
    exportTable(export_, {mw::tr("Item"), mw::tr("Amount")}, QStringLiteral("profit_and_loss"), rows,
                mw::tr("Profit & loss"), {1});
}

}  // namespace mw

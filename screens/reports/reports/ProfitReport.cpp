/*
 * Shows the totals of a reply as three cards above a table of products, and gives the same
 * products to the export as unformatted values. The totals come from the reply's own "totals" map
 * and are not summed from the products. Both builders are static and are handed to the base class,
 * which calls them with the reply it keeps. The table gets its lines through a function that turns
 * one item into one row.
 */
#include "screens/reports/reports/ProfitReport.h"

#include "app/theme/Tone.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/reports/ranges/CardRow.h"
#include "screens/reports/ranges/ReportCards.h"
#include "screens/reports/ranges/ReportIcons.h"
#include "screens/reports/ranges/ReportValues.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mw {

namespace {

constexpr int kWideFrom = 700;

}  // namespace

ProfitReport::ProfitReport(QWidget* parent)
    : RangeReport(QStringLiteral("profit"), QStringLiteral("profit"), &ProfitReport::buildTable,
                  &ProfitReport::buildExport, parent) {}

QWidget* ProfitReport::buildTable(const SharedJson& shared, QWidget* parent) {
    const Json& reply = *shared;
    QVBoxLayout* column = nullptr;
    auto* scroll = ReportCards::scrollingColumn(parent, column);
    QWidget* body = column->parentWidget();
    column->setSpacing(0);

    const Json& totals = replyMap(reply, "totals");
    const double profit = replyNumberAt(totals, "profit");
    // The icon and the figure of the profit card share this colour, and a profit of zero still
    // counts as success.
    const QColor profitColour = toneTextColor(profit < 0 ? Tone::danger : Tone::success);
    QString profitCaption = mw::tr("Gross profit");
    // The dot and the margin are added only when there is a margin text, so that the caption never
    // ends in a bare dot.
    if (const QString margin = marginText(totals.value("margin", Json())); !margin.isEmpty())
        profitCaption += QStringLiteral(" \u00B7 ") + numberRun(margin);  // "20.0%" in Urdu too
    const QList<QWidget*> cards{
        ReportCards::summaryCard(QStringLiteral("profitRevenue"),
                                 ReportIcons::icon(ReportIcons::Payments, 24, ReportCards::brand()),
                                 mw::tr("Revenue (ex tax)"), formatAmount(replyNumberAt(totals, "revenue")),
                                 ReportCards::brand(), ReportCards::Look::Large, body),
        ReportCards::summaryCard(QStringLiteral("profitCost"),
                                 ReportIcons::icon(ReportIcons::Bag, 24, ReportCards::brand()),
                                 mw::tr("Cost of goods"), formatAmount(replyNumberAt(totals, "cost")),
                                 ReportCards::brand(), ReportCards::Look::Large, body),
        ReportCards::summaryCard(QStringLiteral("profitGross"),
                                 ReportIcons::icon(ReportIcons::TrendingUp, 24, profitColour), profitCaption,
                                 formatAmount(profit), profitColour, ReportCards::Look::Large, body)};
    auto* summary = new CardRow(cards, kWideFrom, 16, body);
    summary->setObjectName(QStringLiteral("profitSummary"));
    column->addWidget(summary);
    column->addSpacing(16);

    // Worked out once, ahead of the row function, which copies it. That function also holds the
    // money format by value, so it depends on no local variable of this call.
    const QColor loss = toneTextColor(Tone::danger);
    // The shared reply is passed along with the list because the items are part of that reply.
    ReportCards::ListRows rows(
        shared, replyList(reply),
        [loss, money = MoneyFormat::current()](const Json& item) -> RecordTableModel::Row {
            // The profit of this one product; it hides the total of the same name above.
            const double profit = replyNumberAt(item, "profit");
            RecordTableCell profitCell(money.formatNumber(profit));
            // The profit is bold on each line, but only a loss is coloured: -5 takes the danger
            // tone, while 0 and 5 keep the table's usual colour.
            profitCell.bold = true;
            if (profit < 0)
                profitCell.colour = loss;
            const QString margin = marginText(item.value("margin", Json()));
            // The cells must keep the order of the columns set out below, as nothing but their
            // position ties a value to its heading. A product without a margin gets "-" in the
            // last cell.
            return {textAt(item, "name"),
                    numberAt(item, "quantity"),
                    money.formatNumber(replyNumberAt(item, "revenue")),
                    money.formatNumber(replyNumberAt(item, "cost")),
                    profitCell,
                    margin.isEmpty() ? QStringLiteral("-") : margin};
        });
    std::vector<RecordTableColumn> columns{
        RecordTableColumn(mw::tr("Product"), 3),    ReportCards::numeric(mw::tr("Qty")),
        ReportCards::numeric(mw::tr("Revenue"), 2), ReportCards::numeric(mw::tr("Cost"), 2),
        ReportCards::numeric(mw::tr("Profit"), 2),  ReportCards::numeric(mw::tr("Margin"), 2)};
    column->addWidget(ReportCards::withAllRows(ReportCards::tableCard(
        QStringLiteral("profit"), std::move(columns), std::move(rows),
        ReportIcons::icon(ReportIcons::Insights, 40, ReportCards::brand()), mw::tr("No sales in this period"),
        mw::tr("Try a wider date range."), 300, body)));
    column->addSpacing(8);
    column->addWidget(
        ReportCards::note(mw::tr("Net of returns. Cost uses each product's current cost price."), body));
    column->addStretch(1);
    return scroll;
}

ReportExport ProfitReport::buildExport(const Json& reply) {
    // The money columns are counted from zero: 2, 3 and 4 are revenue, cost and profit. Quantity
    // and margin are left out because they are not amounts of money.
    ReportExport out{{mw::tr("Product"), mw::tr("Quantity"), mw::tr("Revenue (ex tax)"), mw::tr("Cost"),
                      mw::tr("Profit"), mw::tr("Margin %")},
                     {},
                     {2, 3, 4}};
    // A field that an item lacks becomes null here, so the "-" for a missing margin is seen only
    // on the screen. The order follows the headers above.
    for (const Json& item : replyList(reply))
        out.rows.push_back({item.value("name", Json()), item.value("quantity", Json()),
                            item.value("revenue", Json()), item.value("cost", Json()),
                            item.value("profit", Json()), item.value("margin", Json())});
    return out;
}

}  // namespace mw

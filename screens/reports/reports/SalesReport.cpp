/*
 * Draws the body of the sales report: a card with the total revenue above a table of products. The
 * base class fetches the reply and calls buildBody() with it; the total is summed here from the
 * same list that fills the table, so the two agree.
 */
#include "screens/reports/reports/SalesReport.h"

#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/reports/ranges/ReportCards.h"
#include "screens/reports/ranges/ReportIcons.h"
#include "screens/reports/ranges/ReportValues.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mw {

// buildBody is static because the base constructor takes it, and starts loading, before the
// SalesReport part of the object exists.
SalesReport::SalesReport(QWidget* parent)
    : TableReport(QStringLiteral("sales"), DateRange::lastDays(), &SalesReport::buildBody, parent) {}

QWidget* SalesReport::buildBody(const SharedJson& reply, QWidget* parent) {
    const Json& items = replyList(*reply);
    // Stays 0 for an empty list, so the card is still shown; revenues of 120.5 and 79.5 give 200.
    double total = 0;
    for (const Json& item : items)
        total += replyNumberAt(item, "revenue");
    ReportCards::ListRows rows(reply, items,
                               [money = MoneyFormat::current()](const Json& item) -> RecordTableModel::Row {
                                   return {textAt(item, "name"), numberAt(item, "quantity_sold"),
                                           money.format(replyNumberAt(item, "revenue"))};
                               });
    // scrollingColumn() sets column and returns the scroll area. The cards are parented to the
    // widget that holds the column, while the scroll area is what the caller gets.
    QVBoxLayout* column = nullptr;
    auto* scroll = ReportCards::scrollingColumn(parent, column);
    QWidget* body = column->parentWidget();
    column->setSpacing(16);
    column->addWidget(ReportCards::summaryCard(
        QStringLiteral("salesTotal"), ReportIcons::icon(ReportIcons::Payments, 24, ReportCards::brand()),
        mw::tr("Total revenue"), formatMoney(total), ReportCards::brand(), ReportCards::Look::Large, body));
    std::vector<RecordTableColumn> columns{RecordTableColumn(mw::tr("Product"), 3),
                                           ReportCards::numeric(mw::tr("Qty Sold")),
                                           ReportCards::numeric(mw::tr("Revenue"), 2)};
    column->addWidget(ReportCards::withAllRows(ReportCards::tableCard(
        QStringLiteral("sales"), std::move(columns), std::move(rows),
        ReportIcons::icon(ReportIcons::Insights, 40, ReportCards::brand()), mw::tr("No sales in this period"),
        mw::tr("Try a wider date range."), 320, body)));
    // Takes up spare height so that the cards stay at the top.
    column->addStretch(1);
    return scroll;
}

}  // namespace mw

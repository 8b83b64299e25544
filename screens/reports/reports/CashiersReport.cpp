/*
 * Shows one table row for each cashier and exports the same list. Both builders are static and are
 * handed to RangeReport, so they depend on the reply they are given and not on the widget. The
 * table turns figures into text in the shop's writing, whereas the export passes the reply's own
 * values on. The table has seven columns and the export eight, because the table puts the count
 * and the total of returns into one cell.
 */
#include "screens/reports/reports/CashiersReport.h"

#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/reports/ranges/ReportCards.h"
#include "screens/reports/ranges/ReportIcons.h"
#include "screens/reports/ranges/ReportValues.h"

#include <QVBoxLayout>

namespace mw {

CashiersReport::CashiersReport(QWidget* parent)
    : RangeReport(QStringLiteral("cashiers"), QStringLiteral("cashiers"), &CashiersReport::buildTable,
                  &CashiersReport::buildExport, parent) {}

QWidget* CashiersReport::buildTable(const SharedJson& reply, QWidget* parent) {
    // The list is a reference into the reply, so the shared pointer is passed along with it. The
    // money format is captured by value, which gives all rows of one table the same format and
    // leaves the function free of locals that are gone when it runs.
    ReportCards::ListRows rows(reply, replyList(*reply),
                               [money = MoneyFormat::current()](const Json& item) -> RecordTableModel::Row {
                                   RecordTableCell name(textAt(item, "name"));
                                   name.bold = true;
                                   RecordTableCell net(money.formatNumber(replyNumberAt(item, "net")));
                                   net.bold = true;
                                   // The cells follow the order of the columns below, and the two
                                   // have to change together. The fourth cell joins two values: 2
                                   // returns read "2 · " followed by their total.
                                   return {name,
                                           numberAt(item, "sales_count"),
                                           money.formatNumber(replyNumberAt(item, "sales_total")),
                                           numberAt(item, "returns_count") + QStringLiteral(" \u00B7 ") +
                                               money.formatNumber(replyNumberAt(item, "returns_total")),
                                           net,
                                           money.formatNumber(replyNumberAt(item, "discounts")),
                                           money.formatNumber(replyNumberAt(item, "average_sale"))};
                               });
    std::vector<RecordTableColumn> columns{
        RecordTableColumn(mw::tr("Cashier"), 3),        ReportCards::numeric(mw::tr("Sales"), 2),
        ReportCards::numeric(mw::tr("Sales total"), 2), ReportCards::numeric(mw::tr("Returns"), 2),
        ReportCards::numeric(mw::tr("Net"), 2),         ReportCards::numeric(mw::tr("Discounts"), 2),
        ReportCards::numeric(mw::tr("Avg sale"), 2)};
    // The average follows from the total and the count: on a small screen it gives way before
    // the cashier's name would be cut or the table would scroll sideways.
    columns.back().givesWay = 1;
    // The body adds no margins of its own, and the card takes stretch 1 to fill its height.
    auto* body = new QWidget(parent);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(ReportCards::tableCard(
                          QStringLiteral("cashiers"), std::move(columns), std::move(rows),
                          ReportIcons::icon(ReportIcons::Insights, 40, ReportCards::brand()),
                          mw::tr("No sales in this period"), mw::tr("Try a wider date range."), 300, body),
                      1);
    return body;
}

// The last list holds column indexes counted from 0 and names the columns of amounts: 2 is the
// sales total, 4 the returns total, then 5, 6 and 7. The counts at 1 and 3 stay out. A column
// added in between shifts these indexes.
ReportExport CashiersReport::buildExport(const Json& reply) {
    ReportExport out{
        {mw::tr("Cashier"), mw::tr("Sales"), mw::tr("Sales total"), mw::tr("Returns"),
         mw::tr("Returns total"), mw::tr("Net"), mw::tr("Discounts given"), mw::tr("Average sale")},
        {},
        {2, 4, 5, 6, 7}};
    for (const Json& item : replyList(reply)) {
        ExportRow row;
        // The keys run in the order of the headings. A missing key adds a null, so the values
        // after it stay under their own headings.
        for (const char* key : {"name", "sales_count", "sales_total", "returns_count", "returns_total", "net",
                                "discounts", "average_sale"})
            row.push_back(item.value(key, Json()));
        out.rows.push_back(std::move(row));
    }
    return out;
}

}  // namespace mw

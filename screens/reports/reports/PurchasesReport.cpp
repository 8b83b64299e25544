/*
 * Turns each item of the reply into a table line with the supplier, the product, both quantities
 * and the cost. The base class is given buildBody() and the default day range, and the method
 * needs nothing but the reply and a parent.
 */
#include "screens/reports/reports/PurchasesReport.h"

#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/reports/ranges/ReportCards.h"
#include "screens/reports/ranges/ReportIcons.h"
#include "screens/reports/ranges/ReportValues.h"

namespace mw {

PurchasesReport::PurchasesReport(QWidget* parent)
    : TableReport(QStringLiteral("purchases"), DateRange::lastDays(), &PurchasesReport::buildBody, parent) {}

QWidget* PurchasesReport::buildBody(const SharedJson& reply, QWidget* parent) {
    // The money format is fetched once and copied into the function, so the lines share one
    // format.
    ReportCards::ListRows rows(reply, replyList(*reply),
                               [money = MoneyFormat::current()](const Json& item) -> RecordTableModel::Row {
                                   // The cells follow the order of the columns below.
                                   return {textAt(item, "supplier_name"), textAt(item, "product_name"),
                                           numberAt(item, "quantity_ordered"),
                                           numberAt(item, "quantity_received"),
                                           money.format(replyNumberAt(item, "total_cost"))};
                               });
    std::vector<RecordTableColumn> columns{
        RecordTableColumn(mw::tr("Supplier"), 2), RecordTableColumn(mw::tr("Product"), 3),
        ReportCards::numeric(mw::tr("Ordered")), ReportCards::numeric(mw::tr("Received")),
        ReportCards::numeric(mw::tr("Total Cost"), 2)};
    // The icon and texts for an empty list go in here too, so this method has no branch for a
    // period without purchases.
    return ReportCards::tableCard(QStringLiteral("purchases"), std::move(columns), std::move(rows),
                                  ReportIcons::icon(ReportIcons::Insights, 40, ReportCards::brand()),
                                  mw::tr("No purchases in this period"), mw::tr("Try a wider date range."),
                                  320, parent);
}

}  // namespace mw

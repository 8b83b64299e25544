/*
 * Supplies DaysReport with the windows, the path and the empty state of the expiry list, and draws
 * and exports its rows. buildBody and exportRows both read what the last reply left in the base
 * class. The two tiles come from the reply's "totals" and are not summed from the rows. The table
 * writes values as text for reading, while the export passes them on as the reply gives them.
 */
#include "screens/reports/reports/ExpiryReport.h"

#include "app/tables/RecordTable.h"
#include "app/theme/Tone.h"
#include "app/widgets/feedback/EmptyStateView.h"
#include "core/values/Numbers.h"
#include "documents/TableExport.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/reports/ranges/CardRow.h"
#include "screens/reports/ranges/ReportCards.h"
#include "screens/reports/ranges/ReportIcons.h"
#include "screens/reports/ranges/ReportValues.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace mw {

namespace {

// A count of 3 reads "3 · " followed by the value as money. A missing count reads as 0, which also
// covers a reply without totals, as replyMap then gives an empty map.
QString tileValue(const Json& totals, const char* count, const char* value) {
    const QString n = numberAt(totals, count);
    return (n.isEmpty() ? QStringLiteral("0") : n) + QStringLiteral(" \u00B7 ") +
           formatMoney(replyNumberAt(totals, value));
}

// Just a JSON true counts as expired. A missing key, the number 1 or the text "true" does not,
// since values of different types compare unequal.
bool isExpired(const Json& row) {
    return row.is_object() && row.value("expired", Json()) == Json(true);
}

}  // namespace

// The windows have to include 30, the number of days DaysReportState starts with, or no chip would
// be marked at first. That window asks for "/reports/expiry?days=30".
ExpiryReport::ExpiryReport(QWidget* parent)
    : DaysReport(
          {QStringLiteral("expiry"),
           QStringLiteral("expiryDays"),
           {7, 30, 60, 90},
           [](int n) {
               return mw::tr("Next {n} days", {{"n", n}});
           },
           mw::tr("Export CSV"),
           [](int days) { return "/reports/expiry?days=" + std::to_string(days); },
           [](QWidget* parent) -> QWidget* {
               return new EmptyStateView(
                   ReportIcons::icon(ReportIcons::EventAvailable, 40, ReportCards::brand()),
                   mw::tr("Nothing is about to expire"),
                   mw::tr("Enter expiry dates when you receive stock, and items running out of date show "
                          "up here."),
                   std::nullopt, {}, parent);
           }},
          parent) {}

QWidget* ExpiryReport::buildBody(QWidget* parent) const {
    auto* body = new QWidget(parent);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    const Json& totals = replyMap(*state().data, "totals");
    const QColor red = toneTextColor(Tone::danger);
    const QColor amber = toneTextColor(Tone::warning);
    const QList<QWidget*> tiles{
        ReportCards::summaryCard(QStringLiteral("expired"), ReportIcons::icon(ReportIcons::Warning, 30, red),
                                 mw::tr("Expired"), tileValue(totals, "expired_count", "expired_value"), red,
                                 ReportCards::Look::Tile, body),
        ReportCards::summaryCard(
            QStringLiteral("expiring"), ReportIcons::icon(ReportIcons::Hourglass, 30, amber),
            mw::tr("Expiring soon"), tileValue(totals, "expiring_count", "expiring_value"), amber,
            ReportCards::Look::Tile, body)};
    column->addWidget(new CardRow(tiles, 0, 12, body));

    // The function runs after buildBody has returned, so the colour, the money format and the
    // translated words are captured by value. The method needs this-> because the local variable
    // of the same name hides it, even within its own initialiser.
    ReportCards::ListRows rows(
        state().data, this->rows(),
        [red, money = MoneyFormat::current(), expiredWord = mw::tr("expired"),
         daysWord = mw::tr("days")](const Json& item) -> RecordTableModel::Row {
            const bool expired = isExpired(item);
            const QString batch = textAt(item, "batch_number");
            // With days_left 5 the cell reads as the date followed by "(5 days)"; an expired batch
            // has the word "expired" in the brackets and turns red. The date and the count are
            // wrapped separately, so each keeps its digits in order while the translated word
            // follows the direction of the page.
            RecordTableCell expires(
                numberRun(textAt(item, "expiry_date")) + QStringLiteral(" (") +
                (expired ? expiredWord
                         : numberRun(numberAt(item, "days_left")) + QLatin1Char(' ') + daysWord) +
                QLatin1Char(')'));
            expires.bold = true;
            if (expired)
                expires.colour = red;
            // These five cells match the five columns below by position. An empty batch number
            // shows as a dash here, but the export keeps the value from the reply.
            return {textAt(item, "product"), batch.isEmpty() ? QStringLiteral("-") : batch, expires,
                    numberAt(item, "quantity"), money.format(replyNumberAt(item, "value"))};
        });
    std::vector<RecordTableColumn> columns{
        RecordTableColumn(mw::tr("Product"), 3), RecordTableColumn(mw::tr("Batch"), 2),
        RecordTableColumn(mw::tr("Expires"), 3), ReportCards::numeric(mw::tr("Qty")),
        ReportCards::numeric(mw::tr("Value"), 2)};
    auto* table =
        ReportCards::recordTable(QStringLiteral("expiryTable"), std::move(columns), std::move(rows), body);
    column->addWidget(table, 1);
    return body;
}

void ExpiryReport::exportRows() {
    ExportRows out;
    for (const Json& item : rows()) {
        ExportRow row;
        // The order of the keys matches the headings passed to exportTable, and a missing key adds
        // a null to hold its place. The 5 at the end of that call is the index of the value
        // column, counted from 0.
        for (const char* key : {"product", "batch_number", "expiry_date", "days_left", "quantity", "value"})
            row.push_back(item.value(key, Json()));
        out.push_back(std::move(row));
    }
    exportTable(exportButton(),
                {mw::tr("Product"), mw::tr("Batch"), mw::tr("Expiry date"), mw::tr("Days left"),
                 mw::tr("Quantity"), mw::tr("Value")},
                QStringLiteral("expiry"), out, mw::tr("Expiry"), {5});
}

}  // namespace mw

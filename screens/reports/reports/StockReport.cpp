/*
 * Draws the stock report as one table, with a coloured pill telling low stock from sufficient
 * stock. The base class fetches the reply and hands it to buildBody(), which turns each item into
 * a row and asks isLow() for its status.
 */
#include "screens/reports/reports/StockReport.h"

#include "app/theme/Tone.h"
#include "i18n/Translation.h"
#include "screens/reports/ranges/ReportCards.h"
#include "screens/reports/ranges/ReportIcons.h"
#include "screens/reports/ranges/ReportValues.h"

namespace mw {

namespace {

// Accepts the flag as true or as a number equal to 1. A missing flag, a row that is not an object,
// or a text such as "1" counts as not low.
bool isLow(const Json& row) {
    const Json value = row.is_object() ? row.value("is_low", Json()) : Json();
    return value == Json(true) || (value.is_number() && value.get<double>() == 1);
}

}  // namespace

// Without a range the base class makes no range bar and requests plain "/reports/stock".
StockReport::StockReport(QWidget* parent)
    : TableReport(QStringLiteral("stock"), std::nullopt, &StockReport::buildBody, parent) {}

QWidget* StockReport::buildBody(const SharedJson& reply, QWidget* parent) {
    const QColor danger = toneColor(Tone::danger), success = toneColor(Tone::success);
    ReportCards::ListRows rows(
        reply, replyList(*reply), [danger, success](const Json& item) -> RecordTableModel::Row {
            const bool low = isLow(item);
            return {textAt(item, "product_name"), numberAt(item, "quantity_on_hand"),
                    numberAt(item, "reorder_level"),
                    RecordTableCell::pill(low ? mw::tr("Low stock") : mw::tr("In stock"),
                                          low ? danger : success)};
        });
    // Same order as the cells above; a column added to one list must be added to the other.
    std::vector<RecordTableColumn> columns{
        RecordTableColumn(mw::tr("Product"), 3), ReportCards::numeric(mw::tr("On Hand")),
        ReportCards::numeric(mw::tr("Reorder Level")), RecordTableColumn(mw::tr("Status"), 1)};
    return ReportCards::tableCard(QStringLiteral("stock"), std::move(columns), std::move(rows),
                                  ReportIcons::icon(ReportIcons::Insights, 40, ReportCards::brand()),
                                  mw::tr("No stock records"), mw::tr("Try a wider date range."), 320, parent);
}

}  // namespace mw

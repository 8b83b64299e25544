/*
 * Shows and exports sales by vendor for a chosen number of days. The constructor hands the base
 * class its presets, request address and empty view. buildBody() turns the reply's rows into a
 * table and puts a ShareCellDelegate on the last column, which draws a bar beside the percentage.
 * exportRows() reads the same rows again but passes on the raw values instead of the formatted
 * texts.
 */
#include "screens/reports/reports/VendorSalesReport.h"

#include "app/tables/RecordTable.h"
#include "app/tables/RecordTableDelegate.h"
#include "app/theme/ActiveTheme.h"
#include "app/widgets/feedback/EmptyStateView.h"
#include "core/values/Numbers.h"
#include "documents/TableExport.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "output/exports/ExportCells.h"
#include "screens/reports/ranges/DateRange.h"
#include "screens/reports/ranges/ReportCards.h"
#include "screens/reports/ranges/ReportIcons.h"
#include "screens/reports/ranges/ReportValues.h"
#include "screens/reports/ranges/ShareBar.h"

#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace mw {

namespace {

// Zero-based place of Share in the column list of buildBody(); move it together with that column.
constexpr int kShareColumn = 4;
constexpr int kShareTextWidth = 44;

// The share column: a bar over the free width, then the share as a whole percentage.
class ShareCellDelegate : public RecordTableDelegate {
  public:
    // fractions holds one value from 0 to 1 per row, in row order, for shares of 0 to 100. rows is
    // the delegate of the other columns and may be null.
    ShareCellDelegate(std::vector<double> fractions, RecordTableDelegate* rows, QObject* parent)
        : RecordTableDelegate(parent), fractions_(std::move(fractions)), rows_(rows) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // This column has its own delegate, so the hovered row is copied from the main one before
        // painting, to keep the highlight the same across the row. The cast is needed because
        // paint() is const.
        auto* self = const_cast<ShareCellDelegate*>(this);
        self->setHoveredRow(rows_ ? rows_->hoveredRow() : -1);
        QStyleOptionViewItem textOption = option;
        RecordTableDelegate::paint(painter, textOption, index);
        const auto row = static_cast<std::size_t>(index.row());
        const double fraction = row < fractions_.size() ? fractions_[row] : 0.0;
        const Qt::LayoutDirection direction = option.direction;
        // Leaves 16 pixels at each edge, and 44 for the figure with a gap of 8. In a cell 200 wide
        // from 0, the bar runs from 16 to 132.
        QRect area = option.rect.adjusted(16, 0, -16 - kShareTextWidth - 8, 0);
        // Right to left, the figure is on the left, so the bar moves over by 52: from 68 to 184 in
        // the same cell.
        if (direction == Qt::RightToLeft)
            area.translate(kShareTextWidth + 8, 0);
        // A cell narrower than 92 pixels shows the figure alone.
        if (area.width() < 8)
            return;
        const QRectF bar(area.left(), area.center().y() - 3.5, area.width(), 7);
        ShareBar::paintBar(*painter, bar, fraction, ReportCards::brand(), direction);
    }

  private:
    std::vector<double> fractions_;
    RecordTableDelegate* rows_;
};

// Floating-point units are written as decimals, and a value that is not finite gives an empty
// text. Whole numbers and other kinds of value go to numberText().
QString unitsText(const Json& value) {
    if (value.is_number_float()) {
        const double units = value.get<double>();
        return std::isfinite(units) ? formatDecimal(units) : QString();
    }
    return numberText(value);
}

}  // namespace

VendorSalesReport::VendorSalesReport(QWidget* parent)
    : DaysReport({QStringLiteral("vendorSales"),
                  QStringLiteral("vendorDays"),
                  {7, 30, 90},
                  [](int n) {
                      return mw::tr("Last {n} days", {{"n", n}});
                  },
                  mw::tr("Export"),
                  [](int days) {
                      // The clock is read once, so both ends of the range come from the same
                      // moment even around midnight.
                      const QDateTime now = reportNow();
                      const QDateTime start = now.addDays(-days);
                      return "/reports/vendors?from=" + isoDateText(start).toStdString() +
                             "&to=" + isoDateText(now).toStdString();
                  },
                  [](QWidget* parent) -> QWidget* {
                      return new EmptyStateView(
                          ReportIcons::icon(ReportIcons::Factory, 40, ReportCards::brand()),
                          mw::tr("No sales in this period"),
                          mw::tr("Choose a vendor on each product to see sales by maker or brand."),
                          std::nullopt, {}, parent);
                  }},
                 parent) {}

QWidget* VendorSalesReport::buildBody(QWidget* parent) const {
    // Taken in the order of the rows, because the delegate looks a fraction up by row number. A
    // share of 25 becomes 0.25.
    std::vector<double> fractions;
    for (const Json& item : this->rows())
        fractions.push_back(replyNumberAt(item, "share") / 100.0);
    // The local rows hides the method of that name, hence this->rows(). The money format and the
    // "No vendor" text are captured once for all rows.
    ReportCards::ListRows rows(
        state().data, this->rows(),
        [money = MoneyFormat::current(),
         noVendor = mw::tr("No vendor")](const Json& item) -> RecordTableModel::Row {
            const Json vendor = item.value("vendor", Json());
            RecordTableCell name(vendor.is_null() ? noVendor : textAt(item, "vendor"));
            name.bold = true;
            name.muted = vendor.is_null();
            RecordTableCell revenue(money.format(replyNumberAt(item, "revenue")));
            revenue.bold = true;
            // The figure is rounded while the bar keeps the exact share: 33.6 reads 34% over a bar
            // of 0.336. lround() has no defined result for a value that is not finite, so that one
            // reads 0%.
            const double share = replyNumberAt(item, "share");
            RecordTableCell shareCell(QString::number(std::isfinite(share) ? std::lround(share) : 0L) +
                                      QLatin1Char('%'));
            shareCell.muted = true;
            shareCell.bold = true;
            return {name, numberAt(item, "products"), unitsText(item.value("units", Json())), revenue,
                    shareCell};
        });
    std::vector<RecordTableColumn> columns{
        RecordTableColumn(mw::tr("Vendor"), 4), ReportCards::numeric(mw::tr("Products")),
        ReportCards::numeric(mw::tr("Units")), ReportCards::numeric(mw::tr("Revenue"), 2),
        ReportCards::numeric(mw::tr("Share"), 3)};
    columns.back().figures = false;  // a bar as well as its figure: it takes a share of the width
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    auto* table = ReportCards::recordTable(QStringLiteral("vendorSalesTable"), std::move(columns),
                                           std::move(rows), holder);
    // Null if the view has another kind of delegate; the share column then paints without a
    // hovered row.
    auto* main = qobject_cast<RecordTableDelegate*>(table->view()->itemDelegate());
    // The view does not take ownership of a column delegate, so the table is given as its parent.
    table->view()->setItemDelegateForColumn(kShareColumn,
                                            new ShareCellDelegate(std::move(fractions), main, table));
    column->addWidget(table, 1);
    return holder;
}

// Values go out as the backend sent them, so a share of 33.6 is not rounded as on screen. A
// missing field becomes null, and a null vendor gets the same label as in the table.
void VendorSalesReport::exportRows() {
    ExportRows out;
    for (const Json& item : rows()) {
        const Json vendor = item.value("vendor", Json());
        out.push_back({vendor.is_null() ? Json(mw::tr("No vendor").toStdString()) : vendor,
                       item.value("products", Json()), item.value("units", Json()),
                       item.value("revenue", Json()), item.value("share", Json())});
    }
    // The cells above follow the order of these headers; the 3 at the end is the zero-based place
    // of Revenue, so it must follow that column if it moves.
    exportTable(exportButton(),
                {mw::tr("Vendor"), mw::tr("Products"), mw::tr("Units"), mw::tr("Revenue"), mw::tr("Share %")},
                QStringLiteral("sales-by-vendor"), out, mw::tr("Vendors"), {3});
}

}  // namespace mw

/*
 * Shows what is owed to each supplier by age in a dialog, and exports the same report. The
 * constructor wires the page and then starts the load; the reply goes to takeReport(), which keeps
 * it in report_ and tells the page whether there are rows to show. The table and the export are
 * both built from report_, so they agree with each other. Each status change also resizes the page
 * and decides whether Export is visible.
 */
#include "screens/backoffice/suppliers/PayablesScreen.h"

#include "app/kit/DialogParts.h"
#include "app/kit/FocusOrder.h"
#include "app/kit/ListPage.h"
#include "app/state/AppState.h"
#include "app/tables/RecordTable.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/Tone.h"
#include "app/widgets/forms/DialogFit.h"
#include "app/widgets/forms/FormField.h"
#include "core/values/Numbers.h"
#include "documents/TableExport.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/backoffice/suppliers/SupplierValues.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace mw {

namespace {

constexpr int kPayablesWidth = 760;
// The order here is the column order after the supplier. The headers in exportHeaders() and
// table() are written out by hand in the same order, and table() relies on over_90 at index 3 and
// the total at the end, so a new band means changing all of these.
constexpr std::array<const char*, 5> kPayableBands{"current", "days_31_60", "days_61_90", "over_90", "total"};

Json payableRowsOf(const Json& report) {
    // A report of another shape, or one whose "data" is not a list, gives an empty list, so
    // callers can loop without checks of their own.
    const Json rows = report.is_object() ? report.value("data", Json::array()) : Json::array();
    return rows.is_array() ? rows : Json::array();
}

}  // namespace

QStringList PayablesScreen::exportHeaders() {
    return {mw::tr("Supplier"),   mw::tr("0-30 days"),    mw::tr("31-60 days"),
            mw::tr("61-90 days"), mw::tr("Over 90 days"), mw::tr("Total")};
}

ExportRows PayablesScreen::exportRowsOf(const Json& report) {
    ExportRows out;
    // Cells carry the report's raw values, not formatted money. A missing value becomes a null
    // cell, which keeps the later bands under their own headers. The totals row is not part of the
    // export.
    for (const Json& row : payableRowsOf(report)) {
        ExportRow cells;
        cells.reserve(6);
        cells.push_back(row.value("supplier", Json()));
        for (const char* band : kPayableBands)
            cells.push_back(row.value(band, Json()));
        out.push_back(std::move(cells));
    }
    return out;
}

PayablesScreen::PayablesScreen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("payablesDialog"));
    FocusOrder::follow(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(12);
    addDialogHeading(this, outer, mw::tr("What we owe, by age"), QStringLiteral("payablesTitle"));

    page_ = new ListPage(QStringLiteral("payablesBody"), this);
    page_->setMinimumSize(kPayablesWidth, 80);
    page_->setSource([] { return AppState::instance().api().get("/reports/payables"); },
                     [this](const Json& reply) { return takeReport(reply); });
    page_->setViews(
        mw::tr("Could not load the payables."),
        [this]() -> QWidget* {
            auto* none = plainLabel(mw::tr("Nothing is owed to any supplier."), this, "payablesNone");
            none->setAlignment(Qt::AlignCenter);
            none->setMinimumHeight(80);
            return none;
        },
        [this] { return table(); });
    connect(page_, &ListPage::statusChanged, this, [this](ListPage::Status status) {
        // A report that loaded without rows keeps Export hidden, as there would be nothing but
        // headers to write.
        export_->setVisible(status == ListPage::Status::Loaded && !payableRowsOf(report_).empty());
        // The dialog grows to what the page shows, within the screen: of a report's rows a few
        // stay in view on the smallest screen (past them the table scrolls); a failure's reason
        // and its Retry are shown whole.
        QWidget* body = page_->body();
        int height = 80;
        if (body && status != ListPage::Status::Loading) {
            // The height of wrapped text depends on its width, so it is asked for at the page's
            // width, and for no less than 760.
            const int width = std::max(kPayablesWidth, page_->width());
            const int wanted =
                body->hasHeightForWidth() ? body->heightForWidth(width) : body->sizeHint().height();
            // A loaded table that wants 520 gets 300 and one that wants 200 gets 200, while a
            // failure that wants 520 gets all of it. Nothing goes below 80.
            height = std::max(height, status == ListPage::Status::Loaded ? std::min(wanted, 300) : wanted);
        }
        page_->setMinimumHeight(height);
        DialogFit::showWhole(page_);
    });
    outer->addWidget(page_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    export_ = new QPushButton(mw::tr("Export"), this);
    export_->setObjectName(QStringLiteral("payablesExport"));
    export_->setProperty("variant", QStringLiteral("text"));
    export_->hide();
    connect(export_, &QPushButton::clicked, this, [this] { exportRows(); });
    buttons->addWidget(export_);
    auto* done = new QPushButton(mw::tr("Done"), this);
    done->setObjectName(QStringLiteral("payablesDone"));
    done->setProperty("variant", QStringLiteral("text"));
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(done);
    outer->addLayout(buttons);
    DialogFit::capToScreen(this);
    // Loading comes last because the status handler above uses export_, which is created only
    // after that handler is connected.
    load();
}

void PayablesScreen::load() {
    page_->reload();
}

bool PayablesScreen::takeReport(const Json& reply) {
    // The check comes before the assignment, so a bad reply leaves the report held so far
    // untouched. An object without "data" passes and counts as nothing owed.
    if (!reply.is_object())
        throw std::invalid_argument("The report has an unexpected form.");
    report_ = reply;
    return !payableRowsOf(report_).empty();
}

QWidget* PayablesScreen::table() {
    std::vector<RecordTableColumn> columns;
    columns.reserve(6);
    const Qt::Alignment numeric = Qt::AlignRight | Qt::AlignVCenter;
    columns.emplace_back(mw::tr("Supplier"), 3);
    columns.emplace_back(mw::tr("0-30 days"), 2, numeric);
    columns.emplace_back(mw::tr("31-60 days"), 2, numeric);
    columns.emplace_back(mw::tr("61-90 days"), 2, numeric);
    columns.emplace_back(mw::tr("Over 90 days"), 2, numeric);
    columns.emplace_back(mw::tr("Total"), 2, numeric);
    std::vector<RecordTableModel::Row> rows;
    const Json data = payableRowsOf(report_);
    // One more than the suppliers, for the totals row at the end.
    rows.reserve(data.size() + 1);
    // Supplier rows and the totals row share this builder; the flag makes every amount bold and
    // turns the danger colour off.
    const auto line = [](const Json& values, RecordTableCell first, bool totals) {
        RecordTableModel::Row row;
        row.push_back(std::move(first));
        for (const char* band : kPayableBands) {
            const double amount = replyNumberAt(values, band);
            RecordTableCell cell(formatMoney(amount));
            // This compares pointers, not texts, which works because band is taken from the same
            // array.
            if (band == kPayableBands.back() || totals)
                cell.bold = true;
            // Only a debt above 0 in the oldest band is coloured, so a supplier with 0 there stays
            // plain.
            if (!totals && band == kPayableBands[3] && amount > 0)
                cell.colour = toneTextColor(Tone::danger);
            row.push_back(cell);
        }
        return row;
    };
    for (const Json& row : data)
        rows.push_back(line(row, RecordTableCell(supplierText(row, "supplier")), false));
    RecordTableCell total(mw::tr("Total"));
    total.bold = true;
    // The totals are taken from the report and not added up here. If they are missing or not an
    // object, the row is built from an empty one.
    const Json totals = report_.value("totals", Json::object());
    rows.push_back(line(totals.is_object() ? totals : Json::object(), total, true));
    auto* table = new RecordTable(std::move(columns), std::move(rows), {}, 48, this);
    return table;
}

void PayablesScreen::exportRows() {
    // The indexes are those of the five amount columns, counting the supplier as 0.
    exportTable(export_, exportHeaders(), QStringLiteral("payables"), exportRowsOf(report_),
                mw::tr("What we owe, by age"), {1, 2, 3, 4, 5});
}

}  // namespace mw

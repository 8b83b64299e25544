/*
 * Provides the frame of a report over a day range: a range bar, an export button and a page whose
 * body comes from the table builder passed in. A new range leads to load(), the page sends a
 * request with the dates in state_.range, and the reply is kept in state_.data. Both builders read
 * that one kept reply, so an export sends no request.
 */
#include "screens/reports/reports/RangeReport.h"

#include "app/kit/ListPage.h"
#include "app/state/AppState.h"
#include "documents/TableExport.h"
#include "i18n/Translation.h"
#include "screens/reports/ranges/DayRangeBar.h"
#include "screens/reports/ranges/ReportCards.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace mw {

RangeReport::RangeReport(const QString& endpoint, const QString& exportName, BuildTable buildTable,
                         BuildExport buildExport, QWidget* parent)
    : QWidget(parent),
      endpoint_(endpoint),
      exportName_(exportName),
      buildTable_(std::move(buildTable)),
      buildExport_(std::move(buildExport)) {
    setObjectName(endpoint + QStringLiteral("Report"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(14);
    auto* toolbar = new QHBoxLayout;
    toolbar->setSpacing(12);
    bar_ = new DayRangeBar(
        state_.range, [this] { pickRange(); }, [this](int days) { applyPreset(days); }, this);
    toolbar->addWidget(bar_, 1);
    export_ = ReportCards::exportButton(mw::tr("Export CSV"), this);
    connect(export_, &QPushButton::clicked, this, [this] { exportReply(); });
    toolbar->addWidget(export_, 0, Qt::AlignTop);
    column->addLayout(toolbar);

    page_ = new ListPage(endpoint + QStringLiteral("Body"), this);
    page_->setSource(
        [this] {
            const std::string path = "/reports/" + endpoint_.toStdString() +
                                     "?from=" + isoDateText(state_.range.from).toStdString() +
                                     "&to=" + isoDateText(state_.range.to).toStdString();
            return AppState::instance().api().get(path);
        },
        [this](Json& reply) {
            // The reply is moved into a shared constant object, so a table can go on holding it
            // after a later load has put another in its place.
            state_.data = std::make_shared<const Json>(std::move(reply));
            return true;
        });
    page_->setViews(mw::tr("Could not load this report."), {},
                    [this]() -> QWidget* { return buildTable_ ? buildTable_(state_.data, page_) : nullptr; });
    connect(page_, &ListPage::statusChanged, this, [this] { export_->setEnabled(hasReply()); });
    column->addWidget(page_, 1);
    // Comes last because load() needs both the bar and the page.
    load();
}

void RangeReport::load() {
    bar_->refresh();
    page_->reload();
}

void RangeReport::applyPreset(int days) {
    state_.range = DateRange::lastDays(days);
    load();
}

void RangeReport::pickRange() {
    pickDayRange(this, state_.range, [this] { load(); });
}

bool RangeReport::hasReply() const {
    // Two cases count as no reply: the pointer is unset before the first one arrives, and a reply
    // may itself be a JSON null.
    return state_.data && !state_.data->is_null();
}

QString RangeReport::exportTitle() const {
    // "profit" becomes "Profit", which is then looked up as a translation key, so its spelling has
    // to match the tables.
    return exportName_.isEmpty() ? exportName_ : exportName_.left(1).toUpper() + exportName_.mid(1);
}

void RangeReport::exportReply() {
    if (!hasReply() || !buildExport_)
        return;
    const ReportExport table = buildExport_(*state_.data);
    // "Profit", "Cashiers", "Payments": the tabs' own names, so each is in the tables.
    exportTable(export_, table.headers, exportName_, table.rows, mw::tr(exportTitle()), table.money);
}

}  // namespace mw

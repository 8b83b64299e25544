/*
 * Ties the chips, the request and the export button to one state. A chip stores its number of days
 * and calls load, which marks the chips and makes the page fetch the path for that window. The
 * reply replaces state_.data, and the page's status signal then runs showState again.
 */
#include "screens/reports/reports/DaysReport.h"

#include "app/kit/ListPage.h"
#include "app/state/AppState.h"
#include "app/widgets/lists/FlowLayout.h"
#include "i18n/Translation.h"
#include "screens/reports/ranges/RangeChip.h"
#include "screens/reports/ranges/ReportCards.h"
#include "screens/reports/ranges/ReportValues.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace mw {

DaysReport::DaysReport(Setup setup, QWidget* parent) : QWidget(parent), setup_(std::move(setup)) {
    setObjectName(setup_.name + QStringLiteral("Report"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(14);
    auto* toolbar = new QWidget(this);
    auto* flow = new FlowLayout(toolbar, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const int n : setup_.windows) {
        auto* chip = new RangeChip(setup_.chipLabel(n), toolbar);
        chip->setObjectName(setup_.chipStem + QStringLiteral("_%1").arg(n));
        connect(chip, &QAbstractButton::clicked, this, [this, n] {
            state_.days = n;
            load();
        });
        flow->addWidget(chip);
        chips_.emplace_back(n, chip);
    }
    export_ = ReportCards::exportButton(setup_.exportLabel, toolbar);
    connect(export_, &QPushButton::clicked, this, [this] {
        if (!rows().empty())
            exportRows();
    });
    flow->addWidget(export_);
    column->addWidget(toolbar);

    page_ = new ListPage(setup_.name + QStringLiteral("Body"), this);
    page_->setSource([this] { return AppState::instance().api().get(setup_.path(state_.days)); },
                     [this](Json& reply) {
                         // Each reply becomes a new object and the earlier one is not changed, so
                         // a table that still shares the earlier one can go on reading it.
                         state_.data = std::make_shared<const Json>(std::move(reply));
                         return !rows().empty();
                     });
    page_->setViews(
        mw::tr("Could not load this report."), [this] { return setup_.empty(page_); },
        [this] { return buildBody(page_); });
    connect(page_, &ListPage::statusChanged, this, [this] { showState(); });
    column->addWidget(page_, 1);
    // The request starts while the derived class is still unbuilt. This relies on the page not
    // calling buildBody, pure virtual here, before the constructors are done.
    load();
}

// The reference points into state_.data, so it must not be kept past the next reply without
// sharing the data too.
const Json& DaysReport::rows() const {
    return replyList(*state_.data);
}

void DaysReport::showState() {
    for (const auto& [n, chip] : chips_)
        chip->setSelected(n == state_.days);
    // Before the first reply the data is null, so there are no rows and the button is off.
    export_->setEnabled(!rows().empty());
}

void DaysReport::load() {
    showState();
    page_->reload();
}

}  // namespace mw

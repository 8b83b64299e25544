/*
 * Fetches one report and shows it through a ListPage. load() makes the page ask its source, the
 * source builds the address from the current range_, the reply is stored in reply_, and buildBody_
 * draws from it.
 */
#include "screens/reports/reports/TableReport.h"

#include "app/kit/ListPage.h"
#include "app/state/AppState.h"
#include "i18n/Translation.h"
#include "screens/reports/ranges/DayRangeBar.h"
#include "screens/reports/ranges/ReportValues.h"

#include <QVBoxLayout>

namespace mw {

TableReport::TableReport(const QString& key, std::optional<DateRange> range, BuildBody buildBody,
                         QWidget* parent)
    : QWidget(parent), key_(key), range_(std::move(range)), buildBody_(std::move(buildBody)) {
    setObjectName(key + QStringLiteral("Report"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(14);
    if (range_) {
        bar_ = new DayRangeBar(
            *range_, [this] { pickDayRange(this, *range_, [this] { load(); }); },
            [this](int days) { applyPreset(days); }, this);
        column->addWidget(bar_);
    }
    page_ = new ListPage(key + QStringLiteral("Body"), this);
    page_->setSource([this] { return AppState::instance().api().get(path()); },
                     [this](Json& reply) {
                         // Each reply gets its own shared object, so a body still holding the
                         // previous one keeps valid data.
                         reply_ = std::make_shared<const Json>(std::move(reply));
                         return true;
                     });
    page_->setViews(mw::tr("Could not load this report."), {},
                    [this]() -> QWidget* { return buildBody_ ? buildBody_(reply_, page_) : nullptr; });
    column->addWidget(page_, 1);
    // Comes last because load() uses page_, which must already have its source and views.
    load();
}

// For the key "stock" without a range this is "/reports/stock"; with one, the two dates follow as
// from and to.
std::string TableReport::path() const {
    std::string out = "/reports/" + key_.toStdString();
    if (range_)
        out += "?from=" + isoDateText(range_->from).toStdString() +
               "&to=" + isoDateText(range_->to).toStdString();
    return out;
}

void TableReport::load() {
    if (bar_)
        bar_->refresh();
    page_->reload();
}

// Does nothing for a report without a range.
void TableReport::applyPreset(int days) {
    if (!range_)
        return;
    *range_ = DateRange::lastDays(days);
    load();
}

}  // namespace mw

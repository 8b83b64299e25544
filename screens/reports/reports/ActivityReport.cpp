#include "screens/reports/reports/ActivityReport.h"

#include "screens/reports/reports/ActivityReportState.h"
#include "screens/reports/reports/LogCardList.h"

#include <QVBoxLayout>

namespace mw {

ActivityReport::ActivityReport(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ActivityReport"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The log is read as the backend writes it: these texts stay in English.
    LogCardList::Source source;
    source.bodyName = QStringLiteral("activityBody");
    source.path = "/audit";
    source.read = [](const Json& reply) { return ActivityReportState::rows(reply); };
    source.failedText = QStringLiteral("Could not load activity.");
    source.emptyIcon = DashboardIcons::History;
    source.emptyTitle = QStringLiteral("No activity yet");
    source.emptyMessage = QStringLiteral("Sales, returns, cash moves and stock changes are recorded here.");
    page_ = LogCardList::loadingPage(this, std::move(source), rows_);
    column->addWidget(page_);
}

}  // namespace mw

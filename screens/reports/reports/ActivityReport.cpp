#include "screens/reports/reports/ActivityReport.h"

#include "screens/reports/reports/ActivityReportState.h"

namespace mw {

namespace {

// The log is read as the backend writes it: these texts stay in English.
LogCardList::Source activitySource() {
    LogCardList::Source source;
    source.bodyName = QStringLiteral("activityBody");
    source.path = "/audit";
    source.read = [](const Json& reply) { return ActivityReportState::rows(reply); };
    source.failedText = QStringLiteral("Could not load activity.");
    source.emptyIcon = DashboardIcons::History;
    source.emptyTitle = QStringLiteral("No activity yet");
    source.emptyMessage = QStringLiteral("Sales, returns, cash moves and stock changes are recorded here.");
    return source;
}

}  // namespace

ActivityReport::ActivityReport(QWidget* parent)
    : LogCardReport(QStringLiteral("ActivityReport"), activitySource(), parent) {}

}  // namespace mw

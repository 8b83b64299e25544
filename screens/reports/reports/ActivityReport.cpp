#include "screens/reports/reports/ActivityReport.h"

#include "i18n/Translation.h"
#include "screens/reports/reports/ActivityReportState.h"

namespace mw {

namespace {

// The log itself is read as the backend writes it; the page's own texts are translated.
LogCardList::Source activitySource() {
    LogCardList::Source source;
    source.bodyName = QStringLiteral("activityBody");
    source.path = "/audit";
    source.read = [](const Json& reply) { return ActivityReportState::rows(reply); };
    source.failedText = mw::tr("Could not load activity.");
    source.emptyIcon = DashboardIcons::History;
    source.emptyTitle = mw::tr("No activity yet");
    source.emptyMessage = mw::tr("Sales, returns, cash moves and stock changes are recorded here.");
    return source;
}

}  // namespace

ActivityReport::ActivityReport(QWidget* parent)
    : LogCardReport(QStringLiteral("ActivityReport"), activitySource(), parent) {}

}  // namespace mw

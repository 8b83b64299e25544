#include "screens/reports/reports/TillsReport.h"

#include "screens/reports/reports/TillsReportState.h"

namespace mw {

namespace {

// The till figures are read as the backend writes them: these texts stay in English.
LogCardList::Source tillsSource() {
    LogCardList::Source source;
    source.bodyName = QStringLiteral("tillsBody");
    source.path = "/reports/shifts";
    source.read = [](const Json& reply) { return TillsReportState::rows(reply); };
    source.failedText = QStringLiteral("Could not load tills.");
    source.emptyIcon = DashboardIcons::PointOfSale;
    source.emptyTitle = QStringLiteral("No tills yet");
    source.emptyMessage = QStringLiteral(
        "Each time a cashier opens and closes a till it appears here with the cash difference.");
    return source;
}

}  // namespace

TillsReport::TillsReport(QWidget* parent)
    : LogCardReport(QStringLiteral("TillsReport"), tillsSource(), parent) {}

}  // namespace mw

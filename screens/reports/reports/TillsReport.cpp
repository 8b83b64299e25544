#include "screens/reports/reports/TillsReport.h"

#include "i18n/Translation.h"
#include "screens/reports/reports/TillsReportState.h"

namespace mw {

namespace {

// The till figures are read as the backend writes them; the page's own texts are translated.
LogCardList::Source tillsSource() {
    LogCardList::Source source;
    source.bodyName = QStringLiteral("tillsBody");
    source.path = "/reports/shifts";
    source.read = [](const Json& reply) { return TillsReportState::rows(reply); };
    source.failedText = mw::tr("Could not load tills.");
    source.emptyIcon = DashboardIcons::PointOfSale;
    source.emptyTitle = mw::tr("No tills yet");
    source.emptyMessage =
        mw::tr("Each time a cashier opens and closes a till it appears here with the cash difference.");
    return source;
}

}  // namespace

TillsReport::TillsReport(QWidget* parent)
    : LogCardReport(QStringLiteral("TillsReport"), tillsSource(), parent) {}

}  // namespace mw

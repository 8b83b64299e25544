#include "screens/reports/reports/TillsReport.h"

#include "screens/reports/reports/LogCardList.h"
#include "screens/reports/reports/TillsReportState.h"

#include <QVBoxLayout>

namespace mw {

TillsReport::TillsReport(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TillsReport"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The till figures are read as the backend writes them: these texts stay in English.
    LogCardList::Source source;
    source.bodyName = QStringLiteral("tillsBody");
    source.path = "/reports/shifts";
    source.read = [](const Json& reply) { return TillsReportState::rows(reply); };
    source.failedText = QStringLiteral("Could not load tills.");
    source.emptyIcon = DashboardIcons::PointOfSale;
    source.emptyTitle = QStringLiteral("No tills yet");
    source.emptyMessage = QStringLiteral(
        "Each time a cashier opens and closes a till it appears here with the cash difference.");
    page_ = LogCardList::loadingPage(this, std::move(source), rows_);
    column->addWidget(page_);
}

}  // namespace mw

#pragma once
// Profit by product over a day range: revenue, cost and gross profit with their margin.
#include "screens/reports/reports/RangeReport.h"

namespace mw {

class ProfitReport : public RangeReport {
    Q_OBJECT

  public:
    explicit ProfitReport(QWidget* parent = nullptr);

    static QWidget* buildTable(const SharedJson& reply, QWidget* parent);
    static ReportExport buildExport(const Json& reply);
};

}  // namespace mw

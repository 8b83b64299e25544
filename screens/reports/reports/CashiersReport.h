#pragma once
// What each cashier sold and took back over a day range.
#include "screens/reports/reports/RangeReport.h"

namespace mw {

class CashiersReport : public RangeReport {
    Q_OBJECT

  public:
    explicit CashiersReport(QWidget* parent = nullptr);

    static QWidget* buildTable(const SharedJson& reply, QWidget* parent);
    static ReportExport buildExport(const Json& reply);
};

}  // namespace mw

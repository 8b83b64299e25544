#pragma once
// The takings of a day range by payment method, each with its share of the total.
#include "screens/reports/reports/RangeReport.h"

namespace mw {

class PaymentsReport : public RangeReport {
    Q_OBJECT

  public:
    explicit PaymentsReport(QWidget* parent = nullptr);

    static QWidget* buildTable(const SharedJson& reply, QWidget* parent);
    static ReportExport buildExport(const Json& reply);
};

}  // namespace mw

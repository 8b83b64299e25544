#pragma once
// The stock batches that have expired or expire within the next 7, 30, 60 or 90 days, with
// the count and value of each kind in a tile above the table.
#include "screens/reports/reports/DaysReport.h"

namespace mw {

class ExpiryReport : public DaysReport {
    Q_OBJECT

  public:
    explicit ExpiryReport(QWidget* parent = nullptr);

  protected:
    QWidget* buildBody(QWidget* parent) const override;
    void exportRows() override;
};

}  // namespace mw

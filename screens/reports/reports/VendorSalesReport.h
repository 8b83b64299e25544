#pragma once
// What each vendor's products sold over the last 7, 30 or 90 days: products, units, revenue
// and the vendor's share of the revenue; sales of products without a vendor in one row.
#include "screens/reports/reports/DaysReport.h"

namespace mw {

class VendorSalesReport : public DaysReport {
    Q_OBJECT

  public:
    explicit VendorSalesReport(QWidget* parent = nullptr);

  protected:
    QWidget* buildBody(QWidget* parent) const override;
    void exportRows() override;
};

}  // namespace mw

#pragma once
// Sales by product over a day range, with the total revenue.
#include "screens/reports/reports/TableReport.h"

namespace mw {

class SalesReport : public TableReport {
    Q_OBJECT

  public:
    explicit SalesReport(QWidget* parent = nullptr);

    static QWidget* buildBody(const SharedJson& reply, QWidget* parent);
};

}  // namespace mw

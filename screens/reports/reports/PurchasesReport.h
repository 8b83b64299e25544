#pragma once
// Ordered and received quantities by supplier and product over a day range.
#include "screens/reports/reports/TableReport.h"

namespace mw {

class PurchasesReport : public TableReport {
    Q_OBJECT

  public:
    explicit PurchasesReport(QWidget* parent = nullptr);

    static QWidget* buildBody(const SharedJson& reply, QWidget* parent);
};

}  // namespace mw

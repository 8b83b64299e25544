#pragma once
// Every stock level with its reorder level and whether it runs low.
#include "screens/reports/reports/TableReport.h"

namespace mw {

class StockReport : public TableReport {
    Q_OBJECT

  public:
    explicit StockReport(QWidget* parent = nullptr);

    static QWidget* buildBody(const SharedJson& reply, QWidget* parent);
};

}  // namespace mw

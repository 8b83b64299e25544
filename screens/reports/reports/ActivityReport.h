#pragma once
// The newest entries of the shop's activity log.
#include "screens/reports/reports/LogCardReport.h"

namespace mw {

class ActivityReport : public LogCardReport {
    Q_OBJECT

  public:
    explicit ActivityReport(QWidget* parent = nullptr);
};

}  // namespace mw

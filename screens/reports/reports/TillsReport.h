#pragma once
// The latest till sessions with their counted cash.
#include "screens/reports/reports/LogCardReport.h"

namespace mw {

class TillsReport : public LogCardReport {
    Q_OBJECT

  public:
    explicit TillsReport(QWidget* parent = nullptr);
};

}  // namespace mw

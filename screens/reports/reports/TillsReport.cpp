#include "screens/reports/reports/TillsReport.h"

namespace mw {

TillsReport::TillsReport(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TillsReport"));
}

}  // namespace mw

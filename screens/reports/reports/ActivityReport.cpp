#include "screens/reports/reports/ActivityReport.h"

namespace mw {

ActivityReport::ActivityReport(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ActivityReport"));
}

}  // namespace mw

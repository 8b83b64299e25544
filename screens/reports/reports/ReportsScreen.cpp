#include "screens/reports/reports/ReportsScreen.h"

namespace mw {

ReportsScreen::ReportsScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ReportsScreen"));
}

}  // namespace mw

#include "screens/reports/dashboard/DashboardScreen.h"

#include <utility>

namespace mw {

DashboardScreen::DashboardScreen(ScreenRegistry::OpenSection onOpenSection, QWidget* parent)
    : QWidget(parent), onOpenSection_(std::move(onOpenSection)) {
    setObjectName(QStringLiteral("DashboardScreen"));
}

}  // namespace mw

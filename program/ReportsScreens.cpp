/*
 * Registers one factory per section name with ScreenRegistry; the dashboard's also takes a
 * function that opens sections, which is moved into the new screen.
 */
#include "program/ReportsScreens.h"

#include "app/frame/ScreenRegistry.h"
#include "screens/reports/dashboard/DashboardScreen.h"
#include "screens/reports/reports/ReportsScreen.h"

#include <utility>

namespace mw {

void registerReportsScreens() {
    ScreenRegistry::setOpeningFactory(QStringLiteral("Dashboard"), [](ScreenRegistry::OpenSection open) {
        return new DashboardScreen(std::move(open));
    });
    ScreenRegistry::setFactory(QStringLiteral("Reports"), [] { return new ReportsScreen; });
}

}  // namespace mw

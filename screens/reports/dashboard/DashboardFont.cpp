/*
 * Copies the theme's font and sets its weight and size, 14 units becoming 10.5 points.
 */
#include "screens/reports/dashboard/DashboardFont.h"

#include "app/theme/ActiveTheme.h"

namespace mw {

QFont dashboardFont(qreal size, int weight) {
    QFont f = ActiveTheme::get().font;
    f.setPointSizeF(size * 0.75);
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}

}  // namespace mw

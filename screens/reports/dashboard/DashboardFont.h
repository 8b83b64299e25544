#pragma once
// The theme's font at a size given in the theme's own units (as Theme::textFont takes them)
// and a weight, for the figures of the dashboard and report pages.
#include <QFont>

namespace mw {

QFont dashboardFont(qreal size, int weight);

}  // namespace mw

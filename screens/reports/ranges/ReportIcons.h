#pragma once
// The line icons of the report pages and the expenses page, in any colour and size.
#include "app/widgets/pictures/IconShapes.h"

#include <QColor>
#include <QIcon>

namespace mw {

class ReportIcons {
  public:
    enum Icon {
        Download,
        DateRange,
        Calendar,
        Bin,
        Warning,
        Hourglass,
        Wallet,
        Payments,
        Bag,
        TrendingUp,
        Insights,
        Factory,
        Receipt,
        EventAvailable
    };
    // The shapes of each icon, in the order of Icon (the letters are IconShapes').
    static const char* const shapes[];
    static QIcon icon(Icon icon, int size, const QColor& colour);
};

}  // namespace mw

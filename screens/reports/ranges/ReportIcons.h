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

    static QIcon download(int size, const QColor& colour) { return icon(Download, size, colour); }
    static QIcon dateRange(int size, const QColor& colour) { return icon(DateRange, size, colour); }
    static QIcon calendar(int size, const QColor& colour) { return icon(Calendar, size, colour); }
    static QIcon bin(int size, const QColor& colour) { return icon(Bin, size, colour); }
    static QIcon warning(int size, const QColor& colour) { return icon(Warning, size, colour); }
    static QIcon hourglass(int size, const QColor& colour) { return icon(Hourglass, size, colour); }
    static QIcon wallet(int size, const QColor& colour) { return icon(Wallet, size, colour); }
    static QIcon payments(int size, const QColor& colour) { return icon(Payments, size, colour); }
    static QIcon bag(int size, const QColor& colour) { return icon(Bag, size, colour); }
    static QIcon trendingUp(int size, const QColor& colour) { return icon(TrendingUp, size, colour); }
    static QIcon insights(int size, const QColor& colour) { return icon(Insights, size, colour); }
    static QIcon factory(int size, const QColor& colour) { return icon(Factory, size, colour); }
    static QIcon receipt(int size, const QColor& colour) { return icon(Receipt, size, colour); }
    static QIcon eventAvailable(int size, const QColor& colour) { return icon(EventAvailable, size, colour); }
};

}  // namespace mw

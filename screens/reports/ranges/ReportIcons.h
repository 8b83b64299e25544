#pragma once
// The line icons of the report pages and the expenses page, in any colour and size.
#include <QColor>
#include <QIcon>

namespace mw {

class ReportIcons {
  public:
    static QIcon download(int size, const QColor& colour);
    static QIcon dateRange(int size, const QColor& colour);
    static QIcon calendar(int size, const QColor& colour);
    static QIcon bin(int size, const QColor& colour);
    static QIcon warning(int size, const QColor& colour);
    static QIcon hourglass(int size, const QColor& colour);
    static QIcon wallet(int size, const QColor& colour);
    static QIcon payments(int size, const QColor& colour);
    static QIcon bag(int size, const QColor& colour);
    static QIcon trendingUp(int size, const QColor& colour);
    static QIcon insights(int size, const QColor& colour);
    static QIcon factory(int size, const QColor& colour);
    static QIcon receipt(int size, const QColor& colour);
    static QIcon eventAvailable(int size, const QColor& colour);
};

}  // namespace mw

#pragma once
// The line icons of the till screens, drawn with the painter in any colour and size.
#include <QColor>
#include <QIcon>

namespace mw {

class TillIcons {
  public:
    static QIcon openLock(int size, const QColor& colour);
    static QIcon play(int size, const QColor& colour);
    static QIcon arrowUpRight(int size, const QColor& colour);
    static QIcon arrowDownLeft(int size, const QColor& colour);
};

}  // namespace mw

#pragma once
// The line icons of the staff and roles screens, drawn with the painter in any colour and size.
#include <QColor>
#include <QIcon>

namespace mw {

class StaffIcons {
  public:
    static QIcon personAdd(int size, const QColor& colour);
    static QIcon personOff(int size, const QColor& colour);
    // A name badge: the empty staff list.
    static QIcon badge(int size, const QColor& colour);
    static QIcon sparkle(int size, const QColor& colour);
    static QIcon bin(int size, const QColor& colour);
    static QIcon copy(int size, const QColor& colour);
};

}  // namespace mw

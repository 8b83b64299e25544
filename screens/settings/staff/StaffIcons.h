#pragma once
// The line icons of the staff and roles screens, drawn with the painter in any colour and size.
#include "app/widgets/pictures/IconShapes.h"

#include <QColor>
#include <QIcon>

namespace mw {

class StaffIcons {
  public:
    enum Icon { PersonAdd, PersonOff, Badge, Sparkle, Bin, Copy };
    // The shapes of each icon, in the order of Icon (the letters are IconShapes').
    static const char* const shapes[];
    static QIcon icon(Icon icon, int size, const QColor& colour) {
        return IconShapes::icon(shapes[icon], size, colour);
    }

    static QIcon personAdd(int size, const QColor& colour) { return icon(PersonAdd, size, colour); }
    static QIcon personOff(int size, const QColor& colour) { return icon(PersonOff, size, colour); }
    // A name badge: the empty staff list.
    static QIcon badge(int size, const QColor& colour) { return icon(Badge, size, colour); }
    static QIcon sparkle(int size, const QColor& colour) { return icon(Sparkle, size, colour); }
    static QIcon bin(int size, const QColor& colour) { return icon(Bin, size, colour); }
    static QIcon copy(int size, const QColor& colour) { return icon(Copy, size, colour); }
};

}  // namespace mw

#pragma once
// The line icons of the till screens, drawn with the painter in any colour and size.
#include "app/widgets/pictures/IconShapes.h"

#include <QColor>
#include <QIcon>

namespace mw {

class TillIcons {
  public:
    enum Icon { OpenLock, Play, ArrowUpRight, ArrowDownLeft };
    // The shapes of each icon, in the order of Icon (the letters are IconShapes').
    static const char* const shapes[];
    static QIcon icon(Icon icon, int size, const QColor& colour) {
        return IconShapes::icon(shapes[icon], size, colour);
    }

    static QIcon openLock(int size, const QColor& colour) { return icon(OpenLock, size, colour); }
    static QIcon play(int size, const QColor& colour) { return icon(Play, size, colour); }
    static QIcon arrowUpRight(int size, const QColor& colour) { return icon(ArrowUpRight, size, colour); }
    static QIcon arrowDownLeft(int size, const QColor& colour) { return icon(ArrowDownLeft, size, colour); }
};

}  // namespace mw

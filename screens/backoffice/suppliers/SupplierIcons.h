#pragma once
// The line icons of the suppliers pages: the delivery truck of the empty list, the payment and
// undo marks of the account's buttons, and the arrows beside a changed price.
#include "app/widgets/pictures/IconShapes.h"

#include <QColor>
#include <QIcon>

namespace mw {

class SupplierIcons {
  public:
    enum Icon { Truck, Payments, Undo, ArrowUp, ArrowDown };
    // The shapes of each icon, in the order of Icon (the letters are IconShapes').
    static const char* const shapes[];
    static QIcon icon(Icon icon, int size, const QColor& colour) {
        return IconShapes::icon(shapes[icon], size, colour);
    }

    static QIcon truck(int size, const QColor& colour) { return icon(Truck, size, colour); }
    static QIcon payments(int size, const QColor& colour) { return icon(Payments, size, colour); }
    static QIcon undo(int size, const QColor& colour) { return icon(Undo, size, colour); }
    static QIcon arrowUp(int size, const QColor& colour) { return icon(ArrowUp, size, colour); }
    static QIcon arrowDown(int size, const QColor& colour) { return icon(ArrowDown, size, colour); }
};

}  // namespace mw

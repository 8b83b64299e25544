#pragma once
// The line icons of the suppliers pages: the delivery truck of the empty list, the payment and
// undo marks of the account's buttons, and the arrows beside a changed price.
#include "app/widgets/pictures/IconShapes.h"

#include <QColor>
#include <QIcon>

namespace mw {

class SupplierIcons : public IconTable<SupplierIcons> {
  public:
    enum Icon { Truck, Payments, Undo, ArrowUp, ArrowDown };
    // The shapes of each icon, in the order of Icon (the letters are IconShapes').
    static const char* const shapes[];
};

}  // namespace mw

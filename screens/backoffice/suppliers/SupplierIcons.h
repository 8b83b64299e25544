#pragma once
// The line icons of the suppliers pages: the delivery truck of the empty list, the payment and
// undo marks of the account's buttons, and the arrows beside a changed price.
#include <QColor>
#include <QIcon>

namespace mw {

class SupplierIcons {
  public:
    static QIcon truck(int size, const QColor& colour);
    static QIcon payments(int size, const QColor& colour);
    static QIcon undo(int size, const QColor& colour);
    static QIcon arrowUp(int size, const QColor& colour);
    static QIcon arrowDown(int size, const QColor& colour);
};

}  // namespace mw

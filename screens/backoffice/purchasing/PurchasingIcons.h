#pragma once
// The line icons of the purchasing page and its dialogs, drawn in any colour and size.
#include <QColor>
#include <QIcon>

namespace mw {

class PurchasingIcons {
  public:
    static QIcon shippingVan(int size, const QColor& colour);
    static QIcon checklist(int size, const QColor& colour);
    static QIcon receipt(int size, const QColor& colour);
    static QIcon inbox(int size, const QColor& colour);
    static QIcon addCircle(int size, const QColor& colour);
    static QIcon calendar(int size, const QColor& colour);
};

}  // namespace mw

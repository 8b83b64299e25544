#pragma once
// The line icons of the purchasing page and its dialogs, drawn in any colour and size.
#include "app/widgets/pictures/IconShapes.h"

#include <QColor>
#include <QIcon>

namespace mw {

class PurchasingIcons {
  public:
    enum Icon { ShippingVan, Checklist, Receipt, Inbox, AddCircle, Calendar };
    // The shapes of each icon, in the order of Icon (the letters are IconShapes').
    static const char* const shapes[];
    static QIcon icon(Icon icon, int size, const QColor& colour) {
        return IconShapes::icon(shapes[icon], size, colour);
    }

    static QIcon shippingVan(int size, const QColor& colour) { return icon(ShippingVan, size, colour); }
    static QIcon checklist(int size, const QColor& colour) { return icon(Checklist, size, colour); }
    static QIcon receipt(int size, const QColor& colour) { return icon(Receipt, size, colour); }
    static QIcon inbox(int size, const QColor& colour) { return icon(Inbox, size, colour); }
    static QIcon addCircle(int size, const QColor& colour) { return icon(AddCircle, size, colour); }
    static QIcon calendar(int size, const QColor& colour) { return icon(Calendar, size, colour); }
};

}  // namespace mw

#pragma once
// The line icons of the purchasing page and its dialogs, drawn in any colour and size.
#include "app/widgets/pictures/IconShapes.h"

#include <QColor>
#include <QIcon>

namespace mw {

class PurchasingIcons : public IconTable<PurchasingIcons> {
  public:
    enum Icon { ShippingVan, Checklist, Receipt, Inbox, AddCircle, Calendar };
    // The shapes of each icon, in the order of Icon (the letters are IconShapes').
    static const char* const shapes[];
};

}  // namespace mw

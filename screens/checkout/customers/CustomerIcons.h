#pragma once
// Line icons of the customers page, drawn like the rest of the program's line icons.
#include "app/widgets/pictures/IconShapes.h"

#include <QColor>
#include <QIcon>

namespace mw {

class CustomerIcons : public IconTable<CustomerIcons> {
  public:
    enum Icon { Wallet };
    // The shapes of each icon, in the order of Icon (the letters are IconShapes').
    static const char* const shapes[];
};

}  // namespace mw

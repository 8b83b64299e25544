#pragma once
// The line icons of the back-office screens, drawn with the painter in any colour and size.
#include "app/widgets/pictures/IconShapes.h"

#include <QColor>
#include <QIcon>

namespace mw {

class BackofficeIcons : public IconTable<BackofficeIcons> {
  public:
    enum Icon { Category, Factory, Inventory, SearchOff, Tune, Grid, QrCode, Minus, Cross, Book };
    // The shapes of each icon, in the order of Icon (the letters are IconShapes').
    static const char* const shapes[];
};

}  // namespace mw

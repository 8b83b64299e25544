#pragma once
// The line icons of the barcode labels screen: the printer and the round minus and plus of
// each product's count.
#include "app/widgets/pictures/IconShapes.h"

#include <QColor>
#include <QIcon>

namespace mw {

class LabelIcons : public IconTable<LabelIcons> {
  public:
    enum Icon { Printer, MinusCircle, PlusCircle };
    // The shapes of each icon, in the order of Icon (the letters are IconShapes').
    static const char* const shapes[];
};

}  // namespace mw

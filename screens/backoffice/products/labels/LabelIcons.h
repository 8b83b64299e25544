#pragma once
// The line icons of the barcode labels screen: the printer and the round minus and plus of
// each product's count.
#include "app/widgets/pictures/IconShapes.h"

#include <QColor>
#include <QIcon>

namespace mw {

class LabelIcons {
  public:
    enum Icon { Printer, MinusCircle, PlusCircle };
    // The shapes of each icon, in the order of Icon (the letters are IconShapes').
    static const char* const shapes[];
    static QIcon icon(Icon icon, int size, const QColor& colour) {
        return IconShapes::icon(shapes[icon], size, colour);
    }

    static QIcon printer(int size, const QColor& colour) { return icon(Printer, size, colour); }
    static QIcon minusCircle(int size, const QColor& colour) { return icon(MinusCircle, size, colour); }
    static QIcon plusCircle(int size, const QColor& colour) { return icon(PlusCircle, size, colour); }
};

}  // namespace mw

#pragma once
// Line icons of the customers page, drawn like the rest of the program's line icons.
#include "app/widgets/pictures/IconShapes.h"

#include <QColor>
#include <QIcon>

namespace mw {

class CustomerIcons {
  public:
    enum Icon { Wallet };
    // The shapes of each icon, in the order of Icon (the letters are IconShapes').
    static const char* const shapes[];
    static QIcon icon(Icon icon, int size, const QColor& colour) {
        return IconShapes::icon(shapes[icon], size, colour);
    }

    static QIcon wallet(int size, const QColor& colour) { return icon(Wallet, size, colour); }
    static QIcon pencil(int size, const QColor& colour);
};

}  // namespace mw

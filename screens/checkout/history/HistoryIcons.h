#pragma once
// The line icons of the sales history: a receipt for a sale and an undo arrow for a return.
#include "app/widgets/pictures/IconShapes.h"

#include <QColor>
#include <QIcon>

namespace mw {

class HistoryIcons {
  public:
    enum Icon { Receipt, Undo };
    // The shapes of each icon, in the order of Icon (the letters are IconShapes').
    static const char* const shapes[];
    static QIcon icon(Icon icon, int size, const QColor& colour) {
        return IconShapes::icon(shapes[icon], size, colour);
    }

    static QIcon receipt(int size, const QColor& colour) { return icon(Receipt, size, colour); }
    static QIcon undo(int size, const QColor& colour) { return icon(Undo, size, colour); }
};

}  // namespace mw

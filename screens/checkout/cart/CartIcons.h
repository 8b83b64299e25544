#pragma once
// The line icons of the cart's rows, drawn with the painter so they take the theme's colours.
#include "app/widgets/pictures/IconShapes.h"

#include <QColor>
#include <QIcon>

namespace mw {

class CartIcons {
  public:
    enum Icon { Minus, Plus, Note };
    // The shapes of each icon, in the order of Icon (the letters are IconShapes').
    static const char* const shapes[];
    static QIcon icon(Icon icon, int size, const QColor& colour) {
        return IconShapes::icon(shapes[icon], size, colour);
    }

    static QIcon minus(int size, const QColor& colour) { return icon(Minus, size, colour); }
    static QIcon plus(int size, const QColor& colour) { return icon(Plus, size, colour); }
    static QIcon remove(int size, const QColor& colour);
    static QIcon note(int size, const QColor& colour) { return icon(Note, size, colour); }
};

}  // namespace mw

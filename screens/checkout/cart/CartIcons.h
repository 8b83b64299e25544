#pragma once
// The line icons of the cart's rows, drawn with the painter so they take the theme's colours.
#include "app/widgets/pictures/IconShapes.h"

#include <QColor>
#include <QIcon>

namespace mw {

class CartIcons : public IconTable<CartIcons> {
  public:
    enum Icon { Minus, Plus, Note };
    // The shapes of each icon, in the order of Icon (the letters are IconShapes').
    static const char* const shapes[];
};

}  // namespace mw

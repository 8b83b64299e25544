#pragma once
// The line icons of the cart's rows, drawn with the painter so they take the theme's colours.
#include <QColor>
#include <QIcon>

namespace mw {

class CartIcons {
  public:
    static QIcon minus(int size, const QColor& colour);
    static QIcon plus(int size, const QColor& colour);
    static QIcon remove(int size, const QColor& colour);
    static QIcon note(int size, const QColor& colour);
};

}  // namespace mw

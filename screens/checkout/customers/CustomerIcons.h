#pragma once
// Line icons of the customers page, drawn like the rest of the program's line icons.
#include <QColor>
#include <QIcon>

namespace mw {

class CustomerIcons {
  public:
    static QIcon wallet(int size, const QColor& colour);
    static QIcon pencil(int size, const QColor& colour);
};

}  // namespace mw

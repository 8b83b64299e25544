#pragma once
// The line icons of the barcode labels screen: the printer and the round minus and plus of
// each product's count.
#include <QColor>
#include <QIcon>

namespace mw {

class LabelIcons {
  public:
    static QIcon printer(int size, const QColor& colour);
    static QIcon minusCircle(int size, const QColor& colour);
    static QIcon plusCircle(int size, const QColor& colour);
};

}  // namespace mw

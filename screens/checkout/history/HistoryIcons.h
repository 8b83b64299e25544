#pragma once
// The line icons of the sales history: a receipt for a sale and an undo arrow for a return.
#include <QColor>
#include <QIcon>

namespace mw {

class HistoryIcons {
  public:
    static QIcon receipt(int size, const QColor& colour);
    static QIcon undo(int size, const QColor& colour);
};

}  // namespace mw

#pragma once
// The line icons of the sales history: a receipt for a sale and an undo arrow for a return.
#include "app/widgets/pictures/IconShapes.h"

#include <QColor>
#include <QIcon>

namespace mw {

class HistoryIcons : public IconTable<HistoryIcons> {
  public:
    enum Icon { Receipt, Undo };
    // The shapes of each icon, in the order of Icon (the letters are IconShapes').
    static const char* const shapes[];
};

}  // namespace mw

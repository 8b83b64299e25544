#pragma once
// The line icons of the till screens, drawn with the painter in any colour and size.
#include "app/widgets/pictures/IconShapes.h"

#include <QColor>
#include <QIcon>

namespace mw {

class TillIcons : public IconTable<TillIcons> {
  public:
    enum Icon { OpenLock, Play, ArrowUpRight, ArrowDownLeft };
    // The shapes of each icon, in the order of Icon (the letters are IconShapes').
    static const char* const shapes[];
};

}  // namespace mw

#pragma once
// The line icons of the staff and roles screens, drawn with the painter in any colour and size.
#include "app/widgets/pictures/IconShapes.h"

#include <QColor>
#include <QIcon>

namespace mw {

class StaffIcons : public IconTable<StaffIcons> {
  public:
    enum Icon { PersonAdd, PersonOff, Badge, Sparkle, Bin, Copy };
    // The shapes of each icon, in the order of Icon (the letters are IconShapes').
    static const char* const shapes[];
};

}  // namespace mw

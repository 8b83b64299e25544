#pragma once
// The line icons of the shared views, drawn with the painter in any colour and size.
#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace mw {

class ViewIcons {
  public:
    static QIcon plus(int size, const QColor& colour);
    static QIcon refresh(int size, const QColor& colour);
    static QIcon search(int size, const QColor& colour);
    // The edit action of a list row.
    static QIcon pencil(int size, const QColor& colour);
    static QPixmap cloudOff(int size, const QColor& colour, qreal dpr = 1.0);
    // The icon in the colour, centred in a circle of the colour at 10 % opacity.
    static QPixmap badge(const QIcon& icon, int size, const QColor& colour, qreal dpr = 1.0);
};

}  // namespace mw

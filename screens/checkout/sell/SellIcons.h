#pragma once
// The sell screen's line icons, drawn with the painter in any colour and size.
#include <QColor>
#include <QIcon>

namespace mw {

class SellIcons {
  public:
    enum Icon {
        Scanner,
        Grid,
        GridFilled,
        Basket,
        PersonAdd,
        Close,
        Pause,
        History,
        PriceTag,
        Split,
        Quote,
        Table,
        Kitchen,
        Exit
    };
    static QIcon icon(Icon icon, int size, const QColor& colour);
    static QPixmap pixmap(Icon icon, int size, const QColor& colour, qreal dpr = 2.0);
};

}  // namespace mw

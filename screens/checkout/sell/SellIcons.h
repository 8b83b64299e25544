#pragma once
// The sell screen's line icons, drawn with the painter in any colour and size.
#include "app/widgets/pictures/IconShapes.h"

namespace mw {

class SellIcons : public IconTable<SellIcons> {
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
    // The shapes of each icon, in the order of Icon (the letters are IconShapes').
    static const char* const shapes[];
    // The sell screen's pixmaps are drawn at twice the size unless told otherwise.
    static QPixmap pixmap(Icon icon, int size, const QColor& colour, qreal dpr = 2.0) {
        return IconTable::pixmap(icon, size, colour, dpr);
    }
};

}  // namespace mw

#pragma once
// The line icons of the back-office screens, drawn with the painter in any colour and size.
#include "app/widgets/pictures/IconShapes.h"

#include <QColor>
#include <QIcon>

namespace mw {

class BackofficeIcons {
  public:
    enum Icon { Category, Factory, Inventory, SearchOff, Tune, Grid, QrCode, Minus, Cross, Book };
    // The shapes of each icon, in the order of Icon (the letters are IconShapes').
    static const char* const shapes[];
    static QIcon icon(Icon icon, int size, const QColor& colour) {
        return IconShapes::icon(shapes[icon], size, colour);
    }

    static QIcon category(int size, const QColor& colour) { return icon(Category, size, colour); }
    static QIcon factory(int size, const QColor& colour) { return icon(Factory, size, colour); }
    static QIcon inventory(int size, const QColor& colour) { return icon(Inventory, size, colour); }
    static QIcon searchOff(int size, const QColor& colour) { return icon(SearchOff, size, colour); }
    static QIcon tune(int size, const QColor& colour) { return icon(Tune, size, colour); }
    static QIcon grid(int size, const QColor& colour) { return icon(Grid, size, colour); }
    static QIcon qrCode(int size, const QColor& colour) { return icon(QrCode, size, colour); }
    static QIcon minus(int size, const QColor& colour) { return icon(Minus, size, colour); }
    static QIcon cross(int size, const QColor& colour) { return icon(Cross, size, colour); }
    static QIcon book(int size, const QColor& colour) { return icon(Book, size, colour); }
};

}  // namespace mw

#pragma once
// The line icons of the settings page: one per card, and the buttons' save, refresh, printer,
// percent, price tag, reset and file marks. Drawn in any colour and size.
#include "app/widgets/pictures/IconShapes.h"

#include <QColor>
#include <QIcon>

namespace mw {

class SettingsIcons {
  public:
    enum Card { Shop, Globe, Rules, Category, Toggle, Receipt, Printer, Menu, Kitchen, Schedule, Backup };
    // The shapes of each card's icon, in the order of Card (the letters are IconShapes').
    static const char* const cards[];
    static QIcon card(Card card, int size, const QColor& colour) {
        return IconShapes::icon(cards[card], size, colour);
    }
    // The buttons' marks.
    enum Mark { Save, Refresh, Percent, Tag, Reset, File };
    // The shapes of each mark, in the order of Mark.
    static const char* const marks[];
    static QIcon mark(Mark mark, int size, const QColor& colour) {
        return IconShapes::icon(marks[mark], size, colour);
    }

    static QIcon save(int size, const QColor& colour) { return mark(Save, size, colour); }
    static QIcon refresh(int size, const QColor& colour) { return mark(Refresh, size, colour); }
};

}  // namespace mw

#pragma once
// The line icons of the settings page: one per card, and the buttons' save, refresh, printer,
// percent, price tag, reset and file marks. Drawn in any colour and size.
#include <QColor>
#include <QIcon>

namespace mw {

class SettingsIcons {
  public:
    enum Card { Shop, Globe, Rules, Category, Toggle, Receipt, Printer, Menu, Kitchen, Schedule, Backup };

    static QIcon card(Card card, int size, const QColor& colour);
    static QIcon save(int size, const QColor& colour);
    static QIcon refresh(int size, const QColor& colour);
    static QIcon percent(int size, const QColor& colour);
    static QIcon tag(int size, const QColor& colour);
    static QIcon reset(int size, const QColor& colour);
    static QIcon file(int size, const QColor& colour);
};

}  // namespace mw

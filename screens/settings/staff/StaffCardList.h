#pragma once
// What the staff and roles tabs share: a page with a title over a scrolling column of cards,
// and the small icon buttons on a card whose name shows as their tooltip.
#include <QString>

#include <functional>

class QHBoxLayout;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace mw {

// A frameless, transparent scroll area named `name` over a column of cards; answers the
// column to add the cards to (the caller adds the closing stretch).
QScrollArea* staffCardList(const QString& name, int spacing, QWidget* parent, QVBoxLayout** column);
QToolButton* staffCardButton(const QString& name, const QString& tip, QWidget* parent);

// A tab's page: its title first in the header row, where the tab adds its buttons after it.
struct StaffTabPage {
    QWidget* view = nullptr;
    QHBoxLayout* header = nullptr;
};
StaffTabPage staffTabPage(const QString& title, QWidget* parent);
// Puts the header over the card list `name`, whose cards addCards adds to the column it is
// given; answers the page.
QWidget* finishStaffTabPage(const StaffTabPage& page, const QString& name, int spacing,
                            const std::function<void(QVBoxLayout* column)>& addCards);

}  // namespace mw

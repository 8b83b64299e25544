#pragma once
// What the staff and roles tabs share: a scrolling column of cards, and the small icon
// buttons on a card whose name shows as their tooltip.
#include <QString>

class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace mw {

// A frameless, transparent scroll area named `name` over a column of cards; answers the
// column to add the cards to (the caller adds the closing stretch).
QScrollArea* staffCardList(const QString& name, int spacing, QWidget* parent, QVBoxLayout** column);
QToolButton* staffCardButton(const QString& name, const QString& tip, QWidget* parent);

}  // namespace mw

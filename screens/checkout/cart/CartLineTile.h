#pragma once
// One row of the cart: the line's name, price and details, its quantity with Less and More,
// the line total and Remove. The row only tells what was pressed; the sell screen changes the
// cart.
#include "app/records/CartLine.h"

#include <QFrame>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QToolButton;

namespace mw {

class CartLineTile : public QFrame {
    Q_OBJECT

  public:
    explicit CartLineTile(QWidget* parent = nullptr);

    // showNote: the kitchen-note button, shown while an open bill is loaded.
    void setLine(const CartLine& line, int index, bool showNote);
    int index() const { return index_; }
    // The widths the quantity and the line total want; the list gives every row the widest of
    // them, so that Less, More and the totals stand in one column down the cart.
    int quantityWidthWanted() const;
    int totalWidthWanted() const;
    void setFigureWidths(int quantity, int total);
    // Lower rows for a short till: tighter room above and below the name, the buttons still a
    // finger's height.
    void setCompact(bool compact);

  signals:
    void stepClicked(int index, double step);
    void quantityClicked(int index);
    void noteClicked(int index);
    void removeClicked(int index);

  private:
    QToolButton* iconButton(const char* name, const QString& tooltip);

    QHBoxLayout* row_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    int index_ = -1;
    double step_ = 1;
    QLabel* name_ = nullptr;
    QLabel* price_ = nullptr;
    QLabel* serials_ = nullptr;
    QLabel* options_ = nullptr;
    QLabel* note_ = nullptr;
    QLabel* sent_ = nullptr;
    QToolButton* less_ = nullptr;
    QToolButton* quantity_ = nullptr;
    QToolButton* more_ = nullptr;
    QToolButton* noteButton_ = nullptr;
    QLabel* total_ = nullptr;
    QToolButton* remove_ = nullptr;
};

}  // namespace mw

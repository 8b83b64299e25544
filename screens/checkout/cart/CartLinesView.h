#pragma once
// The lines area of the cart panel: one CartLineTile per cart line with dividers between them.
// Rows are kept and refilled when the cart changes, so a scan into a
// long cart does not rebuild every row. A line whose quantity was just tapped stays where the
// finger is while the panel around the list changes height, so a second tap lands on it too.
#include "screens/checkout/cart/CartRules.h"

#include <QScrollArea>

#include <vector>

class QFrame;
class QVBoxLayout;

namespace mw {

class CartLineTile;

class CartLinesView : public QScrollArea {
    Q_OBJECT

  public:
    explicit CartLinesView(QWidget* parent = nullptr);

    void setCart(const Cart& cart, bool showNote);
    CartLineTile* tile(int index) const;
    int lineCount() const { return shown_; }
    // Lower lines, so a short till shows more of them.
    void setCompact(bool compact);

  signals:
    void stepClicked(int index, double step);
    void quantityClicked(int index);
    void noteClicked(int index);
    void removeClicked(int index);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void holdTappedLine(const CartLineTile* tile);
    void keepHeldLineInPlace();
    void letGo();

    QWidget* content_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    std::vector<CartLineTile*> tiles_;
    std::vector<QFrame*> dividers_;
    int shown_ = 0;
    bool compact_ = false;
    // The tapped line and its top within the viewport; -1 once the list is scrolled by hand or
    // its lines change.
    int heldIndex_ = -1;
    int heldTop_ = 0;
};

}  // namespace mw

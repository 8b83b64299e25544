#include "screens/checkout/cart/CartLinesView.h"

#include "screens/checkout/cart/CartLineTile.h"

#include <QVBoxLayout>

namespace mw {

CartLinesView::CartLinesView(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("cartLineRows"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("cartLinesContent"));
    auto* outer = new QVBoxLayout(content_);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    rows_ = new QVBoxLayout();
    rows_->setSpacing(0);
    outer->addLayout(rows_);
    outer->addStretch(1);
    setWidget(content_);
}

void CartLinesView::setCart(const Cart& cart, bool showNote) {
    const int count = static_cast<int>(cart.size());
    while (static_cast<int>(tiles_.size()) < count) {
        const bool first = tiles_.empty();
        if (!first) {
            auto* divider = new QFrame(content_);
            divider->setProperty("divider", true);
            divider->setFrameShape(QFrame::HLine);
            rows_->addWidget(divider);
            dividers_.push_back(divider);
        } else {
            dividers_.push_back(nullptr);
        }
        auto* tile = new CartLineTile(content_);
        rows_->addWidget(tile);
        tiles_.push_back(tile);
        connect(tile, &CartLineTile::stepClicked, this, &CartLinesView::stepClicked);
        connect(tile, &CartLineTile::quantityClicked, this, &CartLinesView::quantityClicked);
        connect(tile, &CartLineTile::noteClicked, this, &CartLinesView::noteClicked);
        connect(tile, &CartLineTile::removeClicked, this, &CartLinesView::removeClicked);
    }
    for (int i = 0; i < static_cast<int>(tiles_.size()); ++i) {
        const bool used = i < count;
        if (used) {
            tiles_[i]->setObjectName(QStringLiteral("cartLine_%1").arg(i));
            tiles_[i]->setLine(cart[i], i, showNote);
        } else {
            tiles_[i]->setObjectName(QStringLiteral("cartLineUnused"));
        }
        tiles_[i]->setVisible(used);
        if (dividers_[i])
            dividers_[i]->setVisible(used);
    }
    shown_ = count;
}

CartLineTile* CartLinesView::tile(int index) const {
    return index >= 0 && index < shown_ ? tiles_[index] : nullptr;
}

}  // namespace mw

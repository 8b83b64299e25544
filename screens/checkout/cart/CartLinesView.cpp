/*
 * Shows the cart as a scrolling column of rows that are made once, refilled on each setCart and
 * hidden when the cart gets shorter. A press in a row comes out as one of the view's own signals
 * with the line's index; the view itself does not change the cart. A press on the quantity or a
 * step is noted before its signal goes out, so the refill that follows can scroll that row back to
 * where it was. shown_ decides which rows count as lines.
 */
#include "screens/checkout/cart/CartLinesView.h"

#include "app/kit/RowActionGuard.h"
#include "screens/checkout/cart/CartLineTile.h"

#include <QEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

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
    // A line's Remove acts once: the rows are refilled at once, and the second click of a double
    // click would remove the line that moved up under the pointer.
    new RowActionGuard(this);

    // Setting the value from code does not raise actionTriggered, so keepHeldLineInPlace can move
    // the bar without ending its own hold.
    QScrollBar* bar = verticalScrollBar();
    // Scrolled by hand: the list goes where the cashier moves it.
    connect(bar, &QScrollBar::actionTriggered, this, [this] { heldIndex_ = -1; });
    // The rows settle after the change is laid out.
    connect(bar, &QScrollBar::rangeChanged, this, &CartLinesView::keepHeldLineInPlace, Qt::QueuedConnection);
    // With a minimum height of 900, a viewport of 500 and the bar moved to 300, the height drops
    // to 800; it only ever shrinks here.
    connect(bar, &QScrollBar::valueChanged, this, [this, bar] {
        // Room kept below the lines for a held one goes as the list is scrolled up.
        if (heldIndex_ < 0 && content_->minimumHeight() > 0)
            content_->setMinimumHeight(
                std::min(content_->minimumHeight(), bar->value() + viewport()->height()));
    });
}

void CartLinesView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    keepHeldLineInPlace();
}

// A row at y 300 with the bar at 120 has its top 180 below the viewport's edge, and that distance
// is what gets kept.
void CartLinesView::holdTappedLine(const CartLineTile* tile) {
    heldIndex_ = tile->index();
    heldTop_ = tile->y() - verticalScrollBar()->value();
}

// Holding 180 for a row that now lies at y 340 scrolls to 160. With nothing held, tile(-1) is null
// and the list stays put.
void CartLinesView::keepHeldLineInPlace() {
    const CartLineTile* held = tile(heldIndex_);
    if (!held)
        return;
    QScrollBar* bar = verticalScrollBar();
    const int wanted = std::max(0, held->y() - heldTop_);
    if (wanted > bar->maximum()) {
        // A taller list at its end: room below the last line lets it stay where it was.
        content_->setMinimumHeight(wanted + viewport()->height());
        // The scroll area takes up the new height at once on this event; otherwise the bar would
        // still have its old maximum and cut the value set below.
        QEvent relayout(QEvent::LayoutRequest);
        QScrollArea::event(&relayout);
    }
    bar->setValue(wanted);
}

void CartLinesView::letGo() {
    heldIndex_ = -1;
    content_->setMinimumHeight(0);
}

void CartLinesView::setCart(const Cart& cart, bool showNote) {
    const int count = static_cast<int>(cart.size());
    if (count != shown_)
        letGo();
    // Rows are only ever added, up to the longest cart seen so far.
    while (static_cast<int>(tiles_.size()) < count) {
        const bool first = tiles_.empty();
        if (!first) {
            auto* divider = new QFrame(content_);
            divider->setProperty("divider", true);
            divider->setFrameShape(QFrame::HLine);
            rows_->addWidget(divider);
            dividers_.push_back(divider);
        } else {
            // The first row has no divider, but its null entry keeps dividers_[i] matched to
            // tiles_[i].
            dividers_.push_back(nullptr);
        }
        auto* tile = new CartLineTile(content_);
        tile->setCompact(compact_);
        rows_->addWidget(tile);
        tiles_.push_back(tile);
        // The index comes with the signal because a row can carry another line after a refill.
        connect(tile, &CartLineTile::stepClicked, this, [this, tile](int index, double step) {
            holdTappedLine(tile);
            emit stepClicked(index, step);
        });
        connect(tile, &CartLineTile::quantityClicked, this, [this, tile](int index) {
            holdTappedLine(tile);
            emit quantityClicked(index);
        });
        connect(tile, &CartLineTile::noteClicked, this, &CartLinesView::noteClicked);
        connect(tile, &CartLineTile::removeClicked, this, &CartLinesView::removeClicked);
    }
    for (int i = 0; i < static_cast<int>(tiles_.size()); ++i) {
        const bool used = i < count;
        if (used) {
            tiles_[i]->setObjectName(QStringLiteral("cartLine_%1").arg(i));
            tiles_[i]->setLine(cart[i], i, showNote);
        } else {
            // A spare row gives up its numbered name, so cartLine_3 is not found while only three
            // lines are shown.
            tiles_[i]->setObjectName(QStringLiteral("cartLineUnused"));
        }
        tiles_[i]->setVisible(used);
        if (dividers_[i])
            dividers_[i]->setVisible(used);
    }
    // Measured after all rows are filled and over the used ones only: totals wanting 40, 62 and 55
    // all get 62.
    int quantityWidth = 0, totalWidth = 0;
    for (int i = 0; i < count; ++i) {
        quantityWidth = std::max(quantityWidth, tiles_[i]->quantityWidthWanted());
        totalWidth = std::max(totalWidth, tiles_[i]->totalWidthWanted());
    }
    for (int i = 0; i < count; ++i)
        tiles_[i]->setFigureWidths(quantityWidth, totalWidth);
    if (count != shown_)
        RowActionGuard::of(this)->showRows(content_);
    // Set only now: the tests above need the old count, while tile() must judge the held index by
    // the new one.
    shown_ = count;
    keepHeldLineInPlace();
}

void CartLinesView::setCompact(bool compact) {
    if (compact == compact_)
        return;
    // Kept for rows that setCart makes later.
    compact_ = compact;
    for (CartLineTile* t : tiles_)
        t->setCompact(compact);
}

CartLineTile* CartLinesView::tile(int index) const {
    return index >= 0 && index < shown_ ? tiles_[index] : nullptr;
}

}  // namespace mw

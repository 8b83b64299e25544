/*
 * Draws a product table's richer cells over what the base delegate has painted, and turns clicks
 * and hovers on the action icons into actions and tooltips. Product and cell data come through two
 * functions called with the row number at paint time, so nothing is kept here per row. Painting,
 * clicking and hovering take the icon boxes from one geometry function, which keeps them in step.
 * A click is stored as a pending action that the owner collects afterwards. The columns must be
 * set before the stock or action cells come alive.
 */
#include "screens/backoffice/products/ProductRowDelegate.h"

#include "app/records/CatalogProduct.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/Tone.h"
#include "app/theme/ViewIcons.h"
#include "app/widgets/feedback/Pill.h"
#include "app/widgets/lists/ElidedLabel.h"
#include "app/widgets/pictures/EntityAvatar.h"
#include "i18n/Translation.h"
#include "screens/backoffice/BackofficeIcons.h"
#include "screens/backoffice/products/ProductsScreenState.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace mw {

namespace {

// Used by both the width calculations and the painting, so a change here moves the two together.
constexpr int kProductCellPadding = 16;
constexpr int kAvatarSize = 42;
constexpr int kAvatarGap = 12;  // between the picture and the name

// The in-stock case leaves the switch for the return below it. With no default label, a compiler
// that checks enum switches can point out a newly added state.
Tone stockTone(ProductRowCells::Stock stock) {
    switch (stock) {
        case ProductRowCells::Stock::Out:
            return Tone::danger;
        case ProductRowCells::Stock::Low:
            return Tone::warning;
        case ProductRowCells::Stock::InStock:
            break;
    }
    return Tone::success;
}

// Measured by stockCellWidth and drawn by paint. A new state must also join the list that
// stockCellWidth runs through, or its chip may be wider than the column allows.
QString stockLabel(ProductRowCells::Stock stock) {
    switch (stock) {
        case ProductRowCells::Stock::Out:
            return mw::tr("Out");
        case ProductRowCells::Stock::Low:
            return mw::tr("Low");
        case ProductRowCells::Stock::InStock:
            break;
    }
    return mw::tr("In stock");
}

}  // namespace

// Both functions are called without a check for emptiness, so each must hold a callable, and
// whatever it captures must outlive the delegate.
ProductRowDelegate::ProductRowDelegate(ProductAt productAt, CellsAt cellsAt, QObject* parent)
    : RecordTableDelegate(parent), productAt_(std::move(productAt)), cellsAt_(std::move(cellsAt)) {}

int ProductRowDelegate::stockCellWidth(const QFont& font) {
    const QFont chipFont = Pill::pillFont(font);
    int widest = 0;
    for (const auto stock :
         {ProductRowCells::Stock::Out, ProductRowCells::Stock::Low, ProductRowCells::Stock::InStock})
        widest = std::max(widest, Pill::pillSize(stockLabel(stock), chipFont).width());
    // A low row sets the figure before its chip: room for four digits beside the widest.
    QFont figure = font;
    figure.setWeight(QFont::ExtraBold);
    // The 115/100 matches the enlargement paint gives the figure.
    const int digits = QFontMetrics(figure).horizontalAdvance(QStringLiteral("8888")) * 115 / 100;
    // The 6 is the gap paint leaves between figure and chip when they share a line. With a widest
    // chip of 60 and digits of 40 the cell needs 60 + 6 + 40 + 32 + 2 = 140 pixels.
    return widest + 6 + digits + 2 * kProductCellPadding + 2;
}

int ProductRowDelegate::nameCellWidth(const QFont& font) {
    QFont bold = font;
    bold.setBold(true);
    constexpr int kLettersShown = 10;
    // With an average bold letter of 7 pixels this is 32 + 42 + 12 + 70 = 156.
    return 2 * kProductCellPadding + kAvatarSize + kAvatarGap +
           kLettersShown * QFontMetrics(bold).averageCharWidth();
}

// Until this is called both columns are -1, which matches no real cell: the stock and action cells
// then get the base painting alone.
void ProductRowDelegate::setColumns(int stockColumn, int actionsColumn) {
    stockColumn_ = stockColumn;
    actionsColumn_ = actionsColumn;
}

QRect ProductRowDelegate::actionRect(const QRect& cell, Action action, Qt::LayoutDirection direction) {
    // Adjust stock, then Edit, from the leading edge of the cell.
    const int slot = action == Action::AdjustStock ? 0 : 1;
    const int top = cell.top() + (cell.height() - iconBox) / 2;
    // The leads are 12 for the first icon and 12 + 36 + 4 = 52 for the second.
    const int lead = actionInset + slot * (iconBox + actionGap);
    if (direction == Qt::RightToLeft)
        return {cell.right() - lead - iconBox + 1, top, iconBox, iconBox};
    // In a cell from 0 to 99 the boxes start at 12 and 52; right to left they start at 52 and 12.
    // QRect::right() is the last pixel inside the cell, hence the + 1 in the mirrored case.
    return {cell.left() + lead, top, iconBox, iconBox};
}

std::optional<ProductRowDelegate::Action> ProductRowDelegate::takeClickedAction() {
    // Copied before the reset, so a second call without a new click gives nothing.
    const auto action = clicked_;
    clicked_.reset();
    return action;
}

void ProductRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    RecordTableDelegate::paint(painter, option, index);
    const int column = index.column();
    if (column != 0 && column != stockColumn_ && column != actionsColumn_)
        return;
    // The row is the one of the view's own model, so both functions must answer in that order. If
    // either returns null the cell stays as the base painted it.
    const CatalogProduct* product = productAt_(index.row());
    const ProductRowCells* cells = cellsAt_(index.row());
    if (!product || !cells)
        return;
    const Theme& theme = ActiveTheme::get();
    const Qt::LayoutDirection direction = option.direction;
    const QRect area = option.rect.adjusted(kProductCellPadding, 0, -kProductCellPadding, -1);
    // Font and pen change below. No branch may return before the matching restore, or the next
    // cell would inherit them.
    painter->save();
    if (column == 0) {
        // A low row (a short screen) takes a smaller picture.
        const int side = std::min(kAvatarSize, area.height() - 6);
        QRect avatar(0, area.top() + (area.height() - side) / 2, side, side);
        avatar.moveLeft(direction == Qt::RightToLeft ? area.right() - side + 1 : area.left());
        const QString name = QString::fromStdString(product->name);
        EntityAvatar::paintAvatar(*painter, avatar, QStringLiteral("product"), product->id, name, 10,
                                  AvatarFit::Cover, option.font);
        QRect text = area.adjusted(side + kAvatarGap, 0, 0, 0);
        if (direction == Qt::RightToLeft)
            text = area.adjusted(0, 0, -(kAvatarSize + kAvatarGap), 0);
        QFont bold = option.font;
        bold.setBold(true);
        QFont small = option.font;
        // A font set in pixels reports a point size of -1, so it is scaled by its pixel size
        // instead; 13 pixels become 11.
        if (small.pointSizeF() > 0)
            small.setPointSizeF(small.pointSizeF() * 0.9);
        else
            small.setPixelSize(std::max(9, small.pixelSize() * 9 / 10));
        const QFontMetrics boldMetrics(bold), smallMetrics(small);
        // The two lines and the 2 pixels between them are centred as one block: heights 18 and 14
        // make 34.
        const int total = boldMetrics.height() + 2 + smallMetrics.height();
        const int top = text.top() + (text.height() - total) / 2;
        const QRect nameRect(text.left(), top, text.width(), boldMetrics.height());
        const QRect codeRect(text.left(), top + boldMetrics.height() + 2, text.width(),
                             smallMetrics.height());
        // A name is laid out in its own direction; it still starts at the cell's leading edge.
        const Qt::Alignment lead = direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        painter->setFont(bold);
        painter->setPen(theme.colors.text);
        // A made variant's name cut for room shows its size and colour whole on the line under
        // it, before its code: the twelve of one name still read apart.
        QString nameLine = name;
        QString codeLine = cells->codeLine;
        // The last separator counts: "Shirt - Red - XL" splits into "Shirt - Red" and "XL".
        // Requiring a position above 0 keeps the name line from becoming empty, and join + 3 skips
        // the separator itself.
        const qsizetype join = name.lastIndexOf(QStringLiteral(" - "));
        if (join > 0 && boldMetrics.horizontalAdvance(name) > text.width()) {
            nameLine = name.left(join);
            codeLine = name.mid(join + 3) + QStringLiteral(" · ") + codeLine;
        }
        ElidedLabel::drawNameLine(*painter, nameRect, lead | Qt::AlignVCenter,
                                  boldMetrics.elidedText(nameLine, Qt::ElideRight, text.width()));
        painter->setFont(small);
        painter->setPen(theme.colors.muted);
        ElidedLabel::drawNameLine(*painter, codeRect, lead | Qt::AlignVCenter,
                                  smallMetrics.elidedText(codeLine, Qt::ElideRight, text.width()));
    } else if (column == stockColumn_) {
        QFont figure = option.font;
        if (figure.pointSizeF() > 0)
            figure.setPointSizeF(figure.pointSizeF() * 1.15);
        else
            figure.setPixelSize(figure.pixelSize() * 115 / 100);
        figure.setWeight(QFont::ExtraBold);
        const QFont chipFont = Pill::pillFont(option.font);
        const QString label = stockLabel(cells->stockState);
        // Bounded, so that a narrow or low cell shrinks the chip instead of letting it spill over
        // its neighbours.
        const QSize chip = Pill::pillSize(label, chipFont).boundedTo(area.size());
        const QFontMetrics fm(figure);
        // The figure over its chip, or in a low row (a short screen) the figure before it.
        const bool stacked = fm.height() + chip.height() <= area.height();
        // With a figure 20 high and a chip 18 high, an area of 39 stacks them (38 fits). An area
        // of 33 puts them side by side, 20 high in total, with the chip centred in that height.
        const int total = stacked ? fm.height() + chip.height() : std::max(fm.height(), chip.height());
        const int top = area.top() + (area.height() - total) / 2;
        QRect figureRect(area.left(), top, area.width(), total);
        if (stacked)
            figureRect.setHeight(fm.height());
        else if (direction == Qt::RightToLeft)
            figureRect.setLeft(area.left() + chip.width() + 6);
        else
            figureRect.setRight(area.right() - chip.width() - 6);
        painter->setFont(figure);
        painter->setPen(theme.colors.text);
        drawFigure(*painter, figureRect, Qt::AlignTrailing | Qt::AlignVCenter, direction, cells->stock);
        QRect chipRect(QPoint(0, stacked ? top + fm.height() : top + (total - chip.height()) / 2), chip);
        if (direction == Qt::RightToLeft)
            chipRect.moveLeft(area.left());
        else
            chipRect.moveRight(area.right());
        Pill::paintPill(*painter, chipRect, label, toneTextColor(stockTone(cells->stockState)), chipFont);
    } else {
        const QColor muted = theme.colors.muted;
        const QIcon adjust = BackofficeIcons::icon(BackofficeIcons::Tune, 20, muted);
        const QIcon edit = ViewIcons::pencil(20, muted);
        for (const auto& [action, icon] :
             {std::pair{Action::AdjustStock, adjust}, std::pair{Action::Edit, edit}}) {
            // Starts from the full cell, not the padded area, because the click and tooltip tests
            // use the full cell too. The inset of 8 on each side leaves 36 - 16 = 20, the size the
            // icons were made for.
            const QRect box = actionRect(option.rect, action, direction);
            icon.paint(painter, box.adjusted(8, 8, -8, -8));
        }
    }
    painter->restore();
}

bool ProductRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
    // An invalid index has column -1, equal to an unset actions column; the second test keeps that
    // from counting as a hit.
    if (event->type() == QEvent::MouseButtonRelease && index.column() == actionsColumn_ &&
        actionsColumn_ >= 0) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Cleared first, so a release beside the icons also drops an earlier action nobody took.
        clicked_.reset();
        for (const Action action : {Action::AdjustStock, Action::Edit})
            if (actionRect(option.rect, action, option.direction).contains(mouse->position().toPoint()))
                clicked_ = action;
    }
    // The hit is only recorded; whether the event counts as handled stays with the base. A view
    // offers the release to its delegate before it emits clicked, so a slot on that signal finds
    // the action ready.
    return RecordTableDelegate::editorEvent(event, model, option, index);
}

bool ProductRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip && index.column() == actionsColumn_ && actionsColumn_ >= 0) {
        for (const Action action : {Action::AdjustStock, Action::Edit})
            if (actionRect(option.rect, action, option.direction).contains(event->pos())) {
                QToolTip::showText(event->globalPos(),
                                   action == Action::AdjustStock ? mw::tr("Adjust stock") : mw::tr("Edit"),
                                   view);
                // Ends the event here, so the base cannot replace the icon's tooltip with its own.
                // Between the icons, and in other columns, the base decides.
                return true;
            }
    }
    return RecordTableDelegate::helpEvent(event, view, option, index);
}

}  // namespace mw

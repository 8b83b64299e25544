#pragma once
// Paints the cells of the products table that are more than a text: the picture with the name
// over the code line, the stock figure over its chip, and the row's action icons, so that a
// catalogue of tens of thousands of rows needs no widget per row.
#include "app/tables/RecordTableDelegate.h"

#include <QFont>

#include <functional>
#include <optional>

namespace mw {

struct CatalogProduct;
struct ProductRowCells;

class ProductRowDelegate : public RecordTableDelegate {
    Q_OBJECT

  public:
    enum class Action { AdjustStock, Edit };
    static constexpr int iconBox = 36;
    static constexpr int actionInset = 12;  // from each edge of the actions cell
    static constexpr int actionGap = 4;
    // The actions column's width: its two icons and their insets, no more, so that on a small
    // screen the text columns keep their labels.
    static constexpr int actionsWidth = 2 * actionInset + 2 * iconBox + actionGap;

    using ProductAt = std::function<const CatalogProduct*(int row)>;
    using CellsAt = std::function<const ProductRowCells*(int row)>;

    ProductRowDelegate(ProductAt productAt, CellsAt cellsAt, QObject* parent = nullptr);

    // The width a stock cell needs so that none of its chips is cut, in the view's font.
    static int stockCellWidth(const QFont& font);
    // The least width of a product's cell: its picture and the first ten or so letters of its
    // name, in the view's font.
    static int nameCellWidth(const QFont& font);
    // Which column is which; actionsColumn < 0 when the user may not edit.
    void setColumns(int stockColumn, int actionsColumn);
    // Where the icon of the action stands in a cell of the actions column.
    static QRect actionRect(const QRect& cell, Action action, Qt::LayoutDirection direction);
    // The action whose icon the last click in the actions column hit, taken once.
    std::optional<Action> takeClickedAction();

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  private:
    ProductAt productAt_;
    CellsAt cellsAt_;
    int stockColumn_ = -1;
    int actionsColumn_ = -1;
    std::optional<Action> clicked_;
};

}  // namespace mw

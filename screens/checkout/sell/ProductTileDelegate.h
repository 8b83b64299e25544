#pragma once
// Paints the catalogue's tiles (no widget per tile, so tens of thousands of products scroll
// smoothly): the normal card with picture or initials, name, stock badge and price, and the
// big coloured button of the big-button mode.
#include <QFont>
#include <QStyledItemDelegate>

namespace mw {

class ProductGridModel;
struct CatalogProduct;

class ProductTileDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    ProductTileDelegate(const ProductGridModel& model, QObject* parent = nullptr);

    void setBigButtons(bool big) { big_ = big; }
    // The grid's cell (the tile and its share of the gaps); the view lays items out by it.
    void setCellSize(const QSize& size);
    bool bigButtons() const { return big_; }
    // The gap the view leaves around each tile: the tile is the cell less this margin.
    static constexpr int gap = 12;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The badge text of the normal tile: "Out of stock", "Low · 3 left" (when lowStock) or
    // nothing; `brief`, the shorter form for a tile too narrow for it: "Sold out", "3 left".
    static QString badgeText(const CatalogProduct& product, bool outOfStock, bool lowStock,
                             bool brief = false);
    // The normal tile's badge as it is painted in the item's cell: its text, font and box (an
    // empty text when the product has none).
    struct Badge {
        QString text;
        QFont font;
        QRect box;
    };
    Badge badgeOf(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The big tile's hue: the sum of the name's UTF-16 code units times 37, modulo 360.
    static int hueOf(const QString& name);

  private:
    struct NormalLayout;
    NormalLayout layoutNormal(const QRectF& tile, const QStyleOptionViewItem& option,
                              const CatalogProduct& product, bool outOfStock) const;
    void paintNormal(QPainter& p, const QRectF& tile, const QStyleOptionViewItem& option,
                     const CatalogProduct& product, bool outOfStock) const;
    void paintBig(QPainter& p, const QRectF& tile, const QStyleOptionViewItem& option,
                  const CatalogProduct& product, bool outOfStock) const;

    const ProductGridModel& model_;
    bool big_ = false;
    QSize cell_;
};

}  // namespace mw

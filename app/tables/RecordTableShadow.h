#pragma once
// The card shadow under a record table, drawn from a blurred tile made once per look. Qt's drop
// shadow renders the whole card to a pixmap and blurs it on every paint, so each hovered row of
// a large table cost a full blur; this draws the corners and edges of a cached tile and then the
// card as it stands. The middle of the shadow lies under the opaque card and is not drawn.
#include "app/theme/SurfaceColors.h"

#include <QGraphicsEffect>
#include <QImage>

namespace mw {

class RecordTableShadow : public QGraphicsEffect {
    Q_OBJECT

  public:
    // radius: the card's corner radius.
    RecordTableShadow(const CardShadow& shadow, int radius, QObject* parent = nullptr);

    QRectF boundingRectFor(const QRectF& rect) const override;

    // The shadow alone of a rounded rectangle of the given size, padded by the blur on every side.
    static QImage shadowImage(const CardShadow& shadow, int radius, QSize size);

  protected:
    void draw(QPainter* painter) override;

  private:
    int pad() const;
    const QImage& tile() const;
    // The margins of the tile's corners: the blur, the corner, the blur again.
    int slice() const;

    CardShadow shadow_;
    int radius_;
};

}  // namespace mw

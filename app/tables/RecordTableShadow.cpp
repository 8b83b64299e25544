#include "app/tables/RecordTableShadow.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace mw {

namespace {

// One pass of a box blur of half-width h along a line of n values, `step` apart; what lies
// beyond the ends counts as clear.
void boxBlurLine(uchar* first, int n, int step, int h, std::vector<int>& line) {
    line.assign(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i)
        line[static_cast<std::size_t>(i)] = first[i * step];
    const int width = 2 * h + 1;
    int sum = 0;
    for (int i = 0; i <= std::min(h, n - 1); ++i)
        sum += line[static_cast<std::size_t>(i)];
    for (int i = 0; i < n; ++i) {
        first[i * step] = static_cast<uchar>((sum + width / 2) / width);
        if (const int in = i + h + 1; in < n)
            sum += line[static_cast<std::size_t>(in)];
        if (const int out = i - h; out >= 0)
            sum -= line[static_cast<std::size_t>(out)];
    }
}

}  // namespace

RecordTableShadow::RecordTableShadow(const CardShadow& shadow, int radius, QObject* parent)
    : QGraphicsEffect(parent), shadow_(shadow), radius_(radius) {}

int RecordTableShadow::pad() const {
    return static_cast<int>(std::ceil(std::max<qreal>(0, shadow_.blur)));
}

int RecordTableShadow::slice() const {
    return 2 * pad() + radius_;
}

QRectF RecordTableShadow::boundingRectFor(const QRectF& rect) const {
    const qreal p = pad();
    return rect.united(rect.translated(shadow_.offset).adjusted(-p, -p, p, p));
}

QImage RecordTableShadow::shadowImage(const CardShadow& shadow, int radius, QSize size) {
    const int pad = static_cast<int>(std::ceil(std::max<qreal>(0, shadow.blur)));
    const QSize full = size + QSize(2 * pad, 2 * pad);
    QImage alpha(full, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter p(&alpha);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(QPointF(pad, pad), QSizeF(size)), radius, radius);
        p.fillPath(shape, Qt::black);
    }
    // Three box passes each way come close to a Gaussian reaching as far as the blur.
    const int h = std::max(1, static_cast<int>(std::lround(shadow.blur / 3.0)));
    std::vector<int> line;
    for (int pass = 0; pass < 3 && pad > 0; ++pass) {
        for (int y = 0; y < full.height(); ++y)
            boxBlurLine(alpha.scanLine(y), full.width(), 1, h, line);
        for (int x = 0; x < full.width(); ++x)
            boxBlurLine(alpha.bits() + x, full.height(), static_cast<int>(alpha.bytesPerLine()), h, line);
    }
    QImage out(full, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.drawImage(0, 0, alpha);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(out.rect(), shadow.color);
    return out;
}

const QImage& RecordTableShadow::tile() const {
    // One tile for each look, kept while the program runs (a theme has one shadow).
    static QHash<QString, QImage> tiles;
    const QString key = QStringLiteral("%1 %2 %3 %4 %5")
                            .arg(shadow_.color.name(QColor::HexArgb))
                            .arg(shadow_.offset.x())
                            .arg(shadow_.offset.y())
                            .arg(shadow_.blur)
                            .arg(radius_);
    auto found = tiles.find(key);
    if (found == tiles.end()) {
        const int side = 2 * (radius_ + pad()) + 2;  // a straight stretch of two pixels between the slices
        found = tiles.insert(key, shadowImage(shadow_, radius_, QSize(side, side)));
    }
    return *found;
}

void RecordTableShadow::draw(QPainter* painter) {
    const QRect box = sourceBoundingRect(Qt::LogicalCoordinates).toAlignedRect();
    const int p = pad();
    const QRect target = box.translated(shadow_.offset.toPoint()).adjusted(-p, -p, p, p);
    const int m = slice();
    if (box.width() > 2 * (p + radius_) && box.height() > 2 * (p + radius_)) {
        const QImage& image = tile();
        const int side = image.width();
        // The slices: [0, m), [m, side - m), [side - m, side) of the tile onto the same bands of
        // the target, the middle band stretched; the centre piece is left out.
        const int tx[] = {target.left(), target.left() + m, target.right() + 1 - m, target.right() + 1};
        const int ty[] = {target.top(), target.top() + m, target.bottom() + 1 - m, target.bottom() + 1};
        const int sx[] = {0, m, side - m, side};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                if (row == 1 && col == 1)
                    continue;
                painter->drawImage(QRect(QPoint(tx[col], ty[row]), QPoint(tx[col + 1] - 1, ty[row + 1] - 1)),
                                   image,
                                   QRect(QPoint(sx[col], sx[row]), QPoint(sx[col + 1] - 1, sx[row + 1] - 1)));
            }
    } else if (!box.isEmpty()) {
        painter->drawImage(target.topLeft(), shadowImage(shadow_, radius_, box.size()));
    }
    drawSource(painter);
}

}  // namespace mw

/*
 * Paints one product per grid cell in one of two looks: a card with picture or initials, name,
 * stock badge and price, or a big tile filled with a picture or a colour. paint fetches the
 * product from the model and hands over to paintNormal or paintBig according to big_. layoutNormal
 * places the card's parts for both paintNormal and badgeOf, so the badge is reported where it is
 * drawn. Both looks set the name with drawClamped, which can also measure without drawing; the
 * card needs that height to put the badge under the name.
 */
#include "screens/checkout/sell/ProductTileDelegate.h"

#include "app/records/CatalogProduct.h"
#include "app/state/AppState.h"
#include "app/state/PictureStore.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/InterfaceDirection.h"
#include "app/theme/SurfaceColors.h"
#include "app/theme/Tone.h"
#include "app/widgets/feedback/Pill.h"
#include "app/widgets/pictures/EntityAvatar.h"
#include "core/values/NumberText.h"
#include "i18n/MoneyFormat.h"
#include "i18n/TextRuns.h"
#include "i18n/Translation.h"
#include "screens/checkout/sell/ProductGridModel.h"

#include <QAbstractItemView>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextLayout>

#include <cmath>

namespace mw {

namespace {

const QColor kOutOfStockRed("#DC2626");
const QColor kLowStockOrange("#EA580C");

// The stock badge's colour: on a dark tile the deep red and orange all but vanish, so the dark
// theme takes its lighter shade of the tone.
QColor stockBadgeColour(bool outOfStock) {
    if (ActiveTheme::get().brightness == ThemeBrightness::Dark)
        return toneTextColor(outOfStock ? Tone::danger : Tone::warning);
    return outOfStock ? kOutOfStockRed : kLowStockOrange;
}

// The font a little smaller where one word of the text is wider than the room, so that a name
// such as "Cappuccino" stays whole on a narrow tile; never below 85 % of its size.
QFont fittingWords(const QFont& font, const QString& text, qreal room) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QFontMetricsF fm(font);
    qreal widest = 0;
    for (const QString& word : text.split(blanks, Qt::SkipEmptyParts))
        widest = std::max(widest, fm.horizontalAdvance(word));
    // A box without width cannot be fitted to, and would give a senseless scale.
    if (widest <= room || room <= 0)
        return font;
    // A word 100 wide in a room of 90 gives 0.9, so a 14 px font becomes 12.6 and is cut down to
    // 12: rounding up could make the word too wide again.
    const qreal scale = std::max(0.85, room / widest);
    QFont smaller = font;
    // pixelSize() is -1 for a font set in points, so such a font is scaled by its point size.
    if (font.pixelSize() > 0)
        smaller.setPixelSize(std::max(1, static_cast<int>(std::floor(font.pixelSize() * scale))));
    else
        smaller.setPointSizeF(font.pointSizeF() * scale);
    return smaller;
}

// Lays the text out in the box at word boundaries, at most maxLines lines (fewer when the box is
// lower), the last one cut with an ellipsis when text is left over, and draws it (unless p is
// null). A word still wider than the box in the smaller font ends in an ellipsis on its line
// instead of going on in pieces on the next. Answers the height used.
qreal drawClamped(QPainter* p, const QRectF& box, const QString& text, const QFont& givenFont, int maxLines,
                  qreal lineHeight, const QTextOption& option) {
    const QFont font = fittingWords(givenFont, text, box.width());
    const QFontMetricsF fm(font);
    const qreal step = lineHeight > 0 ? lineHeight : fm.height();
    // The half pixel forgives rounding: a box 50.6 high with a step of 17 takes three lines, not
    // two. Even a box lower than one line gets one.
    const int fit =
        std::max(1, std::min(maxLines, static_cast<int>(std::floor((box.height() + 0.5) / step))));
    QTextLayout layout(text, font);
    layout.setTextOption(option);
    layout.beginLayout();
    struct Piece {
        int start, length;
        bool tooWide;  // one word wider than the box
    };
    std::vector<Piece> lines;
    bool more = false;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(box.width());
        // One line more than fits is asked for, only to learn that text is left over; it is not
        // kept.
        if (static_cast<int>(lines.size()) == fit) {
            more = true;
            break;
        }
        lines.push_back({line.textStart(), line.textLength(), line.naturalTextWidth() > box.width()});
    }
    layout.endLayout();
    // A made variant's name ("<name> - M / Indigo") cut for room keeps its size and colour whole
    // on its last line, under its cut name: the twelve of one name still read apart.
    if (const qsizetype join = text.lastIndexOf(QStringLiteral(" - ")); more && fit >= 2 && join > 0) {
        const QString tail = text.mid(join + 3).trimmed();
        if (!tail.isEmpty() && fm.horizontalAdvance(tail) <= box.width()) {
            const QRectF headBox(box.left(), box.top(), box.width(), step * (fit - 1));
            // The head is clamped by the same function with one line fewer, so the calls come to
            // an end. It may use less than its box, and the tail then follows straight below it. A
            // null p is passed on, so measuring takes the same path as drawing.
            const qreal head = drawClamped(p, headBox, text.left(join), font, fit - 1, step, option);
            if (p) {
                QTextOption o = option;
                o.setWrapMode(QTextOption::NoWrap);
                p->setFont(font);
                p->drawText(QRectF(box.left(), box.top() + head, box.width(), step), tail, o);
            }
            return head + step;
        }
    }
    // The same height the drawing loop below would answer, as that adds one step per line.
    if (!p)
        return step * static_cast<qreal>(lines.size());
    p->setFont(font);
    qreal y = box.top();
    const Qt::Alignment align = option.alignment();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A wrapped line keeps the blank it broke at; trimming stops that blank from shifting text
        // aligned to the right.
        QString piece = text.mid(lines[i].start, lines[i].length);
        if (i + 1 == lines.size() && more)
            piece = fm.elidedText(piece.trimmed() + QStringLiteral("…"), Qt::ElideRight, box.width());
        else
            piece = lines[i].tooWide ? fm.elidedText(piece.trimmed(), Qt::ElideRight, box.width())
                                     : piece.trimmed();
        QTextOption o = option;
        // The breaks are settled already; wrapping again could push part of a piece onto a line
        // outside its box.
        o.setWrapMode(QTextOption::NoWrap);
        o.setAlignment(align);
        p->drawText(QRectF(box.left(), y, box.width(), step), piece, o);
        y += step;
    }
    return y - box.top();
}

// Rounds to whole pixels: initials at 0.34 of a 44 px avatar come to 14.96 and are set at 15.
QFont sized(const QFont& base, qreal px, int weight) {
    QFont f = base;
    f.setPixelSize(static_cast<int>(std::lround(px)));
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}

// The price of the first variant, or zero for a product without variants.
QString priceText(const CatalogProduct& product) {
    return formatMoney(product.variants.empty() ? 0.0 : product.variants.front().salePrice);
}

// A null image when there is no application state; the painters then fall back to initials or a
// plain colour.
QImage productPicture(const CatalogProduct& product) {
    AppState* state = AppState::instanceOrNull();
    return state ? PictureStore::of(*state).imageFor(QStringLiteral("product"), product.id) : QImage();
}

// Scales the picture until it covers the box on both sides and centres it. A 200 by 100 picture in
// a 44 by 44 box is drawn 88 by 44, with 22 px over on the left and right, so the caller must set
// a clip first.
void drawCover(QPainter& p, const QRectF& box, const QImage& image) {
    const QSizeF scaled = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    p.drawImage(QRectF(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2,
                       scaled.width(), scaled.height()),
                image);
}

}  // namespace

// The model is held by reference and must outlive the delegate.
ProductTileDelegate::ProductTileDelegate(const ProductGridModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

QSize ProductTileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // A size set from outside wins over the defaults. Either way it is the whole cell: the gap is
    // part of it and comes off again in paint.
    if (cell_.isValid())
        return cell_;
    return big_ ? QSize(190 + gap, 104 + gap) : QSize(200 + gap, 112 + gap);
}

void ProductTileDelegate::setCellSize(const QSize& size) {
    if (size == cell_)
        return;
    cell_ = size;
    // The size holds for every cell, so the signal names no single index.
    emit sizeHintChanged(QModelIndex());
}

QString ProductTileDelegate::badgeText(const CatalogProduct& product, bool outOfStock, bool lowStock,
                                       bool brief) {
    if (outOfStock)
        return brief ? mw::tr("Sold out") : mw::tr("Out of stock");
    // A low product whose stock is not known gets no badge, since there is no number to show.
    if (!lowStock || !product.stockOnHand)
        return {};
    // 1.5 kg left is not "2 left".
    const std::string left = formatDecimal(*product.stockOnHand).toStdString();
    return brief ? mw::tr("{n} left", {{"n", left}}) : mw::tr("Low · {n} left", {{"n", left}});
}

// The hue comes from the name alone, so a product keeps its colour without anything being stored.
// "Tea" sums to 84 + 101 + 97 = 282; 282 × 37 = 10434, which leaves 354 after division by 360.
// Names with the same letters in another order share a hue.
int ProductTileDelegate::hueOf(const QString& name) {
    long long sum = 0;
    for (const QChar c : name)
        sum += c.unicode();
    return static_cast<int>((sum * 37) % 360);
}

void ProductTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const CatalogProduct* product = model_.productAt(index.row());
    if (!product)
        return;
    // The view uses one painter for many cells, so the pen, font and hints set here must not reach
    // the next one.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    // The cell holds the tile and half the gap on every side.
    const QRectF tile = QRectF(option.rect).adjusted(gap / 2.0, gap / 2.0, -gap / 2.0, -gap / 2.0);
    const bool out = model_.isOutOfStock(*product);
    if (big_)
        paintBig(*painter, tile, option, *product, out);
    else
        paintNormal(*painter, tile, option, *product, out);
    painter->restore();
}

// Where the normal tile's parts go: the picture or initials at the leading edge, the name in
// the column beside it, the badge under the name and the price at the column's foot.
struct ProductTileDelegate::NormalLayout {
    QRectF avatar;
    QRectF column;
    QTextOption nameOption;
    QFont nameFont;
    QRectF nameBox;
    QFont priceFont;
    qreal priceHeight = 0;
    Badge badge;
};

// Works out the card from the outside in: avatar, text column, price, badge size, and then the
// name, which gets what height is left. The order matters, since each step needs the sizes found
// before it. Nothing is painted here, so badgeOf can call it without a painter.
ProductTileDelegate::NormalLayout ProductTileDelegate::layoutNormal(const QRectF& tile,
                                                                    const QStyleOptionViewItem& option,
                                                                    const CatalogProduct& product,
                                                                    bool outOfStock) const {
    NormalLayout l;
    const bool rtl = option.direction == Qt::RightToLeft;
    const QRectF inner = tile.adjusted(12, 12, -12, -12);
    const qreal avatar = 44;
    // On the default tile of 200 by 112 the inner box is 176 by 88. The avatar takes 44 and the
    // space beside it 10, which leaves a column 122 wide; right to left, the two swap sides.
    l.avatar = QRectF(rtl ? inner.right() - avatar : inner.left(), inner.top(), avatar, avatar);
    const qreal textLeft = rtl ? inner.left() : l.avatar.right() + 10;
    const qreal textRight = rtl ? l.avatar.left() - 10 : inner.right();
    l.column = QRectF(textLeft, inner.top(), textRight - textLeft, inner.height());
    // The name is laid out in its own direction (a Latin name stays whole and in order in
    // Urdu), at the interface's leading edge; the price always reads left to right.
    const QString name = QString::fromStdString(product.name);
    l.nameOption = QTextOption(InterfaceDirection::leadingEdge(option.widget) | Qt::AlignTop);
    l.nameOption.setTextDirection(ownDirection(name));
    l.nameOption.setWrapMode(QTextOption::WordWrap);

    // The price stays whole on one line: a narrow column takes it in a smaller size.
    l.priceFont = sized(option.font, 17, QFont::ExtraBold);
    const QString price = priceText(product);
    // Goes down from 17 px one pixel at a time until the price fits, and stops at 10 even if it is
    // still too wide.
    for (int px = 16; px >= 10 && QFontMetricsF(l.priceFont).horizontalAdvance(price) > l.column.width();
         --px)
        l.priceFont = sized(option.font, px, QFont::ExtraBold);
    // Measured after the shrinking, so a smaller price leaves more height to the name.
    l.priceHeight = QFontMetricsF(l.priceFont).height();
    l.badge.font = Pill::pillFont(option.font);
    const bool lowStock = model_.isLowStock(product);
    l.badge.text = badgeText(product, outOfStock, lowStock);
    QSize badgeSize;
    if (!l.badge.text.isEmpty()) {
        badgeSize = Pill::pillSize(l.badge.text, l.badge.font);
        // A narrow tile takes the shorter form, so the badge is read whole.
        if (badgeSize.width() > l.column.width()) {
            l.badge.text = badgeText(product, outOfStock, lowStock, true);
            // The new text needs a new size, as both the width and the height are used below.
            badgeSize = Pill::pillSize(l.badge.text, l.badge.font);
        }
    }
    l.nameFont = sized(option.font, 14, QFont::DemiBold);
    // The 4 is the space between name and badge. In a column 88 high, a price of 20 and a badge of
    // 22 leave 88 - 20 - 26 = 42 for the name. The floor of 18 below keeps some room for it on a
    // very low tile.
    const qreal nameRoom =
        l.column.height() - l.priceHeight - (l.badge.text.isEmpty() ? 0 : badgeSize.height() + 4);
    l.nameBox = QRectF(l.column.left(), l.column.top(), l.column.width(), std::max<qreal>(nameRoom, 18));
    if (!l.badge.text.isEmpty()) {
        // A trial run without a painter tells how much height the name really takes, so the badge
        // sits close under a short name. The font, the line limit and the other arguments must
        // stay the same as in paintNormal, or the badge would no longer meet the drawn name.
        const qreal used = drawClamped(nullptr, l.nameBox, name, l.nameFont, 4, 0, l.nameOption);
        // Should even the short form be too wide, the badge is held to the column and does not run
        // over the avatar or the tile's edge.
        const qreal w = std::min<qreal>(badgeSize.width(), l.column.width());
        l.badge.box =
            QRect(static_cast<int>(rtl ? l.column.right() - w : l.column.left()),
                  static_cast<int>(l.column.top() + used + 4), static_cast<int>(w), badgeSize.height());
    }
    return l;
}

ProductTileDelegate::Badge ProductTileDelegate::badgeOf(const QStyleOptionViewItem& option,
                                                        const QModelIndex& index) const {
    const CatalogProduct* product = model_.productAt(index.row());
    // The big tile has no badge, as it says "Out of stock" in its foot line; the empty Badge
    // stands for none.
    if (!product || big_)
        return {};
    // The same inset as in paint; the two must change together, or the answer would be off from
    // the badge on screen.
    const QRectF tile = QRectF(option.rect).adjusted(gap / 2.0, gap / 2.0, -gap / 2.0, -gap / 2.0);
    return layoutNormal(tile, option, *product, model_.isOutOfStock(*product)).badge;
}

void ProductTileDelegate::paintNormal(QPainter& p, const QRectF& tile, const QStyleOptionViewItem& option,
                                      const CatalogProduct& product, bool outOfStock) const {
    const Theme& theme = ActiveTheme::get();
    const SurfaceColors surface = surfaceColorsOf(option.widget);
    const bool hover = option.state & QStyle::State_MouseOver;
    const bool focus = option.state & QStyle::State_HasFocus;

    QPainterPath card;
    card.addRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    QColor fill = surface.card;
    // Under the mouse the card takes 4 % of the primary colour, enough to stand out without
    // changing the text's contrast much.
    if (hover)
        fill = QColor::fromRgbF(fill.redF() * 0.96 + theme.colors.primary.redF() * 0.04,
                                fill.greenF() * 0.96 + theme.colors.primary.greenF() * 0.04,
                                fill.blueF() * 0.96 + theme.colors.primary.blueF() * 0.04);
    p.fillPath(card, fill);
    p.setPen(QPen(focus ? theme.colors.primary : surface.border, focus ? 1.5 : 1));
    p.drawPath(card);

    const NormalLayout l = layoutNormal(tile, option, product, outOfStock);
    QPainterPath avatarShape;
    avatarShape.addRoundedRect(l.avatar, 10, 10);
    const QString name = QString::fromStdString(product.name);
    const QImage picture = productPicture(product);
    if (!picture.isNull()) {
        // The rounded clip is for the picture only and is taken off again, since the name and
        // price lie outside it.
        p.save();
        p.setClipPath(avatarShape);
        drawCover(p, l.avatar, picture);
        p.restore();
    } else {
        const QColor colour = EntityAvatar::colorFor(product.id, name);
        QColor tint = colour;
        // The initials and their background share one colour, the background at 16 % so that the
        // letters stand out from it.
        tint.setAlphaF(0.16);
        p.fillPath(avatarShape, tint);
        p.setPen(colour);
        p.setFont(sized(option.font, l.avatar.width() * 0.34, QFont::ExtraBold));
        p.drawText(l.avatar, Qt::AlignCenter, EntityAvatar::initialsOf(name));
    }

    p.setPen(outOfStock ? theme.colors.muted : theme.colors.text);
    // Draws into the box that layoutNormal measured, with the same limits.
    drawClamped(&p, l.nameBox, name, l.nameFont, 4, 0, l.nameOption);
    if (!l.badge.text.isEmpty())
        Pill::paintPill(p, l.badge.box, l.badge.text, stockBadgeColour(outOfStock), l.badge.font);
    p.setFont(l.priceFont);
    p.setPen(theme.colors.accent);
    QTextOption priceOpt(InterfaceDirection::leadingEdge(option.widget) | Qt::AlignBottom);
    // A fixed direction keeps the currency sign and digits in order in a right-to-left interface,
    // while the alignment still follows the interface.
    priceOpt.setTextDirection(Qt::LeftToRight);
    priceOpt.setWrapMode(QTextOption::NoWrap);
    p.drawText(QRectF(l.column.left(), l.column.bottom() - l.priceHeight, l.column.width(), l.priceHeight),
               priceText(product), priceOpt);
}

void ProductTileDelegate::paintBig(QPainter& p, const QRectF& tile, const QStyleOptionViewItem& option,
                                   const CatalogProduct& product, bool outOfStock) const {
    const Theme& theme = ActiveTheme::get();
    const bool dark = theme.brightness == ThemeBrightness::Dark;
    const QString name = QString::fromStdString(product.name);
    const int hue = hueOf(name);
    const QImage picture = productPicture(product);

    QPainterPath shape;
    shape.addRoundedRect(tile, 14, 14);
    QColor textColour;
    bool shadow = false;
    if (!picture.isNull()) {
        p.save();
        p.setClipPath(shape);
        // The dark ground shows through a faded picture: sold out, the picture is drawn at 35 %
        // over it, and transparent pictures rest on it too.
        p.fillPath(shape, QColor(20, 20, 20));
        p.setOpacity(outOfStock ? 0.35 : 1.0);
        drawCover(p, tile, picture);
        // Back to full before the shade, which would otherwise also be drawn at 35 % and leave the
        // white text with less behind it.
        p.setOpacity(1.0);
        QLinearGradient shade(tile.topLeft(), tile.bottomLeft());
        // Clear over the top quarter, then darker down to 204 of 255, or 80 % black, at the foot
        // where the price stands. The bounds of the tile are square, so this too relies on the
        // rounded clip.
        shade.setColorAt(0.25, QColor(0, 0, 0, 0));
        shade.setColorAt(1.0, QColor(0, 0, 0, 204));
        p.fillRect(tile, shade);
        p.restore();
        textColour = Qt::white;
        // A picture may be light just where the text falls, so the text gets a shadow; on the
        // plain fills the colours are chosen to contrast.
        shadow = true;
    } else {
        // Out of stock: the theme's quiet colours, grey on light and dark alike.
        const QColor fill = outOfStock ? theme.colors.border
                                       : QColor::fromHslF(hue / 360.0, dark ? 0.35 : 0.5, dark ? 0.2 : 0.86);
        p.fillPath(shape, fill);
        // The text takes the hue of the fill at the other end of the lightness scale: 0.22 on 0.86
        // in the light theme, 0.82 on 0.2 in the dark one.
        textColour = outOfStock ? theme.colors.muted
                                : QColor::fromHslF(hue / 360.0, dark ? 0.7 : 0.6, dark ? 0.82 : 0.22);
    }
    if (option.state & QStyle::State_MouseOver) {
        // A thin white veil, weaker on the dark theme, where white shows more. It lies under the
        // text, which is drawn later and keeps its full colour.
        p.fillPath(shape, QColor(255, 255, 255, dark ? 18 : 40));
    }
    if (option.state & QStyle::State_HasFocus) {
        p.setPen(QPen(theme.colors.primary, 2));
        p.drawPath(shape);
    }

    const QRectF inner = tile.adjusted(10, 10, -10, -10);
    const QFont nameFont = sized(option.font, 17, QFont::ExtraBold);
    const QFont footFont = sized(option.font, 15, QFont::Bold);
    const qreal footHeight = QFontMetricsF(footFont).height();
    // The foot line gives the stock state in place of the price, so a sold-out big tile shows no
    // price.
    const QString foot = outOfStock ? mw::tr("Out of stock") : priceText(product);
    QTextOption opt(InterfaceDirection::leadingEdge(option.widget) | Qt::AlignTop);
    opt.setTextDirection(ownDirection(name));
    opt.setWrapMode(QTextOption::WordWrap);
    // The foot's height and 2 px more are taken off first, so a long name is cut before it can
    // reach the foot line.
    const QRectF nameBox(inner.left(), inner.top(), inner.width(), inner.height() - footHeight - 2);
    const QRectF footBox(inner.left(), inner.bottom() - footHeight, inner.width(), footHeight);
    const qreal lineHeight = QFontMetricsF(nameFont).height() * 1.0;
    // Draws the name and the foot line in one colour at one offset, so that the shadow and the
    // text share one layout and differ only by the shift.
    auto draw = [&](const QColor& c, const QPointF& offset) {
        p.setPen(c);
        // Up to six lines, though the height of the box mostly decides: drawClamped takes no more
        // than fit in it.
        drawClamped(&p, nameBox.translated(offset), name, nameFont, 6, lineHeight, opt);
        p.setFont(footFont);
        QTextOption footOpt = opt;
        // "Out of stock" is a translated phrase and follows the interface's direction; a price is
        // kept left to right.
        footOpt.setTextDirection(outOfStock ? option.direction : Qt::LeftToRight);
        footOpt.setWrapMode(QTextOption::NoWrap);
        p.drawText(footBox.translated(offset),
                   QFontMetricsF(footFont).elidedText(foot, Qt::ElideRight, footBox.width()), footOpt);
    };
    // The shadow goes first, one pixel lower, so the text painted next covers all but its lower
    // edge.
    if (shadow)
        draw(QColor(0, 0, 0, 150), QPointF(0, 1));
    draw(textColour, QPointF(0, 0));
}

}  // namespace mw

#include "output/raster/ReceiptPicture.h"

#include "output/fonts/DrawnText.h"
#include "output/fonts/FontAssets.h"
#include "output/raster/ImageRaster.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace mw {

namespace {

// At 72 dots per inch a point is a dot, so fractional sizes (33.35) stay exact.
constexpr int kDotsPerMeter = 2835;
// The picture is drawn in strips of this many rows, so a very long receipt never needs one
// huge colour surface.
constexpr int kStripRows = 512;
// Glyphs may reach a little past their line box (marks above and below the letters).
constexpr qreal kInkMargin = 64;

QImage surface(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw std::runtime_error("The receipt picture could not be drawn: not enough memory.");
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    return image;
}

// One text laid out in its box, ready to draw at `at`.
struct Block {
    std::shared_ptr<QTextLayout> layout;
    QPointF at;
    qreal width = 0;   // natural width on one line, or the box's width once it wraps
    qreal height = 0;  // lines × line height
};

Block layOut(const QString& text, const QFont& font, qreal boxWidth, Qt::Alignment alignment,
             QPaintDevice* device, Qt::LayoutDirection direction = Qt::LayoutDirectionAuto) {
    // A line break inside a text (a footer on two lines) starts a new line in the same box.
    const QString shown = drawnText(text);
    Block block;
    block.layout = std::make_shared<QTextLayout>(shown, font, device);
    QTextOption option(alignment);
    // The document's direction decides sides and alignment; each text keeps the order of its
    // own script, so Latin data on a right-to-left receipt ("2 x $12.50", "-$1.00", an address)
    // reads as written instead of being turned around. An amount always reads left to right,
    // so an Arabic-script symbol stays on the same side of its number on every line.
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    block.layout->setTextOption(option);
    block.layout->setCacheEnabled(true);

    const qreal lineHeight = 1.25 * font.pointSizeF();
    const int forcedLines = int(text.count(QLatin1Char('\n'))) + 1;
    int lines = 0;
    qreal y = 0;
    qreal longest = 0;
    block.layout->beginLayout();
    for (QTextLine line = block.layout->createLine(); line.isValid(); line = block.layout->createLine()) {
        line.setLineWidth(boxWidth);
        // The glyphs sit in the middle of their taller line box.
        line.setPosition(QPointF(0, y + (lineHeight - line.height()) / 2));
        longest = std::max(longest, line.naturalTextWidth());
        y += lineHeight;
        ++lines;
    }
    block.layout->endLayout();
    block.height = std::max(y, lineHeight);
    block.width = lines > forcedLines ? boxWidth : std::min(longest, boxWidth);
    return block;
}

Qt::Alignment absolute(Qt::Alignment side) {
    return side | Qt::AlignAbsolute;
}

void drawStrip(QImage& strip, int top, const std::vector<Block>& blocks, const std::vector<qreal>& rules,
               int width) {
    strip.fill(Qt::white);
    QPainter painter(&strip);
    painter.translate(0, -top);
    painter.setPen(Qt::black);
    const qreal bottom = top + strip.height();
    for (const Block& b : blocks)
        if (b.at.y() + b.height + kInkMargin >= top && b.at.y() - kInkMargin <= bottom)
            b.layout->draw(&painter, b.at);
    QPen dash(Qt::black, 2);
    dash.setCapStyle(Qt::FlatCap);
    painter.setPen(dash);
    for (qreal y : rules) {
        if (y + 8 < top || y > bottom)
            continue;
        for (int x = 0; x < width; x += 12)
            painter.drawLine(QPointF(x, y + 6), QPointF(x + 7, y + 6));
    }
}

}  // namespace

int paperDots(int paper) {
    return paper == 58 ? 384 : 576;
}

QFont receiptLineFont(const ReceiptLine& line, int width, const QString& fontFamily,
                      const QStringList& fallbacks) {
    const QString pinned = FontAssets::registerReceiptFont();
    FontAssets::registerScriptFonts();
    const qreal base = width > 400 ? 26 : 23;
    QFont font;
    QStringList families{fontFamily.isEmpty() ? pinned : fontFamily};
    families << fallbacks << pinned;
    font.setFamilies(families);
    font.setPointSizeF(line.large ? 1.45 * base : base);
    font.setWeight(line.bold ? QFont::Bold : QFont::Medium);
    font.setKerning(true);
    return font;
}

RasterImage renderImage(const ReceiptDocument& doc, Qt::LayoutDirection direction,
                        const QStringList& fallbacks, const QString& fontFamily, int width) {
    if (width <= 0)
        throw std::invalid_argument("A receipt picture needs a width.");
    QImage metrics = surface(1, 1);
    const bool rtl = direction == Qt::RightToLeft;
    const qreal D = width;
    std::vector<Block> blocks;
    std::vector<qreal> rules;
    qreal y = 6;
    for (const ReceiptLine& line : doc.lines) {
        if (line.kind == RowKind::rule) {
            rules.push_back(y);
            y += 14;
            continue;
        }
        const QFont font = receiptLineFont(line, width, fontFamily, fallbacks);
        if (line.kind == RowKind::center || line.right.isEmpty()) {
            const Qt::Alignment side = line.kind == RowKind::center
                                           ? Qt::AlignHCenter
                                           : absolute(rtl ? Qt::AlignRight : Qt::AlignLeft);
            Block b = layOut(line.text, font, D, side, &metrics);
            b.at = QPointF(0, y);
            y += b.height + 2;
            blocks.push_back(std::move(b));
            continue;
        }
        Block amount = layOut(line.right, font, 0.55 * D, absolute(Qt::AlignLeft), &metrics,
                              line.amount ? Qt::LeftToRight : Qt::LayoutDirectionAuto);
        Block label = layOut(line.text, font, std::max<qreal>(D - amount.width - 12, 1),
                             absolute(Qt::AlignLeft), &metrics);
        // Right to left the label takes the right edge and the amount the left one.
        label.at = QPointF(rtl ? D - label.width : 0, y);
        amount.at = QPointF(rtl ? 0 : D - amount.width, y);
        y += std::max(label.height, amount.height) + 2;
        blocks.push_back(std::move(label));
        blocks.push_back(std::move(amount));
    }
    const int height = static_cast<int>(std::ceil(y + 10));

    QByteArray bits;
    bits.reserve(qsizetype((width + 7) / 8) * height);
    for (int top = 0; top < height; top += kStripRows) {
        QImage strip = surface(width, std::min(kStripRows, height - top));
        drawStrip(strip, top, blocks, rules, width);
        bits.append(rasterFromImage(strip).data());
    }
    return RasterImage(width, height, std::move(bits));
}

}  // namespace mw

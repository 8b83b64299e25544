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

using Block = ReceiptRow::Text;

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

void drawStrip(QImage& strip, int top, const std::vector<ReceiptRow>& rows, const std::vector<qreal>& tops,
               int width) {
    strip.fill(Qt::white);
    QPainter painter(&strip);
    painter.translate(0, -top);
    const qreal bottom = top + strip.height();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (tops[i] + rows[i].height + kInkMargin >= top && tops[i] - kInkMargin <= bottom)
            drawReceiptRow(painter, rows[i], QPointF(0, tops[i]), width);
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

std::vector<ReceiptRow> layOutReceiptRows(const ReceiptDocument& doc, Qt::LayoutDirection direction,
                                          qreal width, const std::function<QFont(const ReceiptLine&)>& fontOf,
                                          qreal unit) {
    QImage metrics = surface(1, 1);
    const bool rtl = direction == Qt::RightToLeft;
    const qreal D = width;
    std::vector<ReceiptRow> rows;
    rows.reserve(doc.lines.size());
    for (const ReceiptLine& line : doc.lines) {
        ReceiptRow row;
        if (line.kind == RowKind::rule) {
            row.rule = true;
            row.height = 14 * unit;
            rows.push_back(std::move(row));
            continue;
        }
        const QFont font = fontOf(line);
        if (line.kind == RowKind::center || line.right.isEmpty()) {
            const Qt::Alignment side = line.kind == RowKind::center
                                           ? Qt::AlignHCenter
                                           : absolute(rtl ? Qt::AlignRight : Qt::AlignLeft);
            Block b = layOut(line.text, font, D, side, &metrics);
            row.height = b.height + 2 * unit;
            row.texts.push_back(std::move(b));
            rows.push_back(std::move(row));
            continue;
        }
        Block amount = layOut(line.right, font, 0.55 * D, absolute(Qt::AlignLeft), &metrics,
                              line.amount ? Qt::LeftToRight : Qt::LayoutDirectionAuto);
        Block label = layOut(line.text, font, std::max<qreal>(D - amount.width - 12 * unit, 1),
                             absolute(Qt::AlignLeft), &metrics);
        // Right to left the label takes the right edge and the amount the left one.
        label.at = QPointF(rtl ? D - label.width : 0, 0);
        amount.at = QPointF(rtl ? 0 : D - amount.width, 0);
        row.height = std::max(label.height, amount.height) + 2 * unit;
        row.texts.push_back(std::move(label));
        row.texts.push_back(std::move(amount));
        rows.push_back(std::move(row));
    }
    return rows;
}

void drawReceiptRow(QPainter& painter, const ReceiptRow& row, QPointF topLeft, qreal width, qreal unit) {
    painter.setPen(Qt::black);
    for (const ReceiptRow::Text& text : row.texts)
        text.layout->draw(&painter, topLeft + text.at);
    if (!row.rule)
        return;
    QPen dash(Qt::black, 2 * unit);
    dash.setCapStyle(Qt::FlatCap);
    painter.setPen(dash);
    const qreal y = topLeft.y() + 6 * unit;
    for (qreal x = 0; x < width; x += 12 * unit)
        painter.drawLine(QPointF(topLeft.x() + x, y), QPointF(topLeft.x() + x + 7 * unit, y));
}

RasterImage renderImage(const ReceiptDocument& doc, Qt::LayoutDirection direction,
                        const QStringList& fallbacks, const QString& fontFamily, int width) {
    if (width <= 0)
        throw std::invalid_argument("A receipt picture needs a width.");
    const std::vector<ReceiptRow> rows = layOutReceiptRows(
        doc, direction, width,
        [&](const ReceiptLine& line) { return receiptLineFont(line, width, fontFamily, fallbacks); });
    std::vector<qreal> tops;
    tops.reserve(rows.size());
    qreal y = 6;
    for (const ReceiptRow& row : rows) {
        tops.push_back(y);
        y += row.height;
    }
    const int height = static_cast<int>(std::ceil(y + 10));

    QByteArray bits;
    bits.reserve(qsizetype((width + 7) / 8) * height);
    for (int top = 0; top < height; top += kStripRows) {
        QImage strip = surface(width, std::min(kStripRows, height - top));
        drawStrip(strip, top, rows, tops, width);
        bits.append(rasterFromImage(strip).data());
    }
    return RasterImage(width, height, std::move(bits));
}

}  // namespace mw

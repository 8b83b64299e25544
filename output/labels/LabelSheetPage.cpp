#include "output/labels/LabelSheetPage.h"

#include "i18n/TextRuns.h"
#include "output/labels/LabelBarcode.h"
#include "output/pdf/DocumentDirection.h"

#include <QPainter>
#include <QPen>

#include <utility>

namespace mw {

namespace {

constexpr qreal kPadding = 6;
constexpr qreal kNameGap = 2;
constexpr qreal kCodeGap = 1;           // between the bars and the code printed under them
constexpr qreal kMaxModuleWidth = 1.5;  // keeps bars of wide labels at a usual size
const QColor kBorder(0xE0, 0xE0, 0xE0);

}  // namespace

LabelSheetPage::LabelSheetPage(std::vector<LabelItem> labels, int columns, int rows, qreal height)
    : labels_(std::move(labels)), columns_(qMax(1, columns)), rows_(qMax(1, rows)), height_(height) {}

std::vector<PdfSlice> LabelSheetPage::slices(const PdfCanvas&, qreal) const {
    PdfSlice slice;
    slice.height = height_;
    slice.paint = [this](const PdfCanvas& canvas, qreal x, qreal y, qreal width) {
        const qreal cellWidth = width / columns_;
        const qreal cellHeight = height_ / rows_;
        for (std::size_t i = 0; i < labels_.size(); ++i) {
            const int row = static_cast<int>(i) / columns_;
            const int column = static_cast<int>(i) % columns_;
            labelCell(canvas, labels_[i],
                      QRectF(x + column * cellWidth, y + row * cellHeight, cellWidth, cellHeight));
        }
    };
    return {slice};
}

void labelCell(const PdfCanvas& canvas, const LabelItem& item, const QRectF& cell) {
    QPainter* painter = canvas.painter();
    if (!painter)
        return;
    painter->save();
    QPen border(kBorder);
    border.setWidthF(0.3);
    painter->setPen(border);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(canvas.toPage(cell));
    // Nothing of a label reaches its neighbours, however small the cells are.
    painter->setClipRect(canvas.toPage(cell));

    const QRectF inner = cell.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const qreal width = inner.width();
    // A name or code with right-to-left letters reads in its own direction on the left-to-right
    // sheet ("دودھ 1 لیٹر" keeps its figure between its words as the name reads).
    const auto own = [](const QString& s) { return DocumentTexts{hasRightToLeft(s)}.own(s); };
    const PdfText name = canvas.layoutText(own(item.name), {9, true}, width, PdfAlign::Center, 1);
    const PdfText price = canvas.layoutText(item.priceText, {11, true}, width, PdfAlign::Center, 1);
    const std::optional<LabelBarcode> barcode = labelBarcode(item.code);
    const PdfText code = barcode ? canvas.layoutText(item.code, {7, false}, width, PdfAlign::Center, 1)
                                 : canvas.layoutText(own(item.code), {9, false}, width, PdfAlign::Center, 2);

    const qreal fixed = name.height() + kNameGap + price.height() + code.height() + (barcode ? kCodeGap : 0);
    const qreal bars = qMax<qreal>(0, inner.height() - fixed);
    qreal y = inner.top() + (inner.height() - fixed - bars) / 2;
    canvas.drawText(name, inner.left(), y);
    y += name.height() + kNameGap;
    if (barcode) {
        const qreal module = qMin(width / barcode->modules, kMaxModuleWidth);
        const qreal barsWidth = (barcode->modules - 2 * barcode->quietModules) * module;
        const QRectF box(inner.left() + (width - barsWidth) / 2, y, barsWidth, bars);
        if (!box.isEmpty())
            barcode->symbol.paint(*painter, canvas.toPage(box));
        y += bars + kCodeGap;
        canvas.drawText(code, inner.left(), y);
        y += code.height();
    } else {
        // The code as plain text, standing where the bars would.
        canvas.drawText(code, inner.left(), y + bars / 2);
        y += bars + code.height();
    }
    canvas.drawText(price, inner.left(), y);
    painter->restore();
}

}  // namespace mw

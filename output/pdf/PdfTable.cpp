/*
 * Lays a table out as one slice for the heading and one for each row. The constructor first
 * settles the number of columns; slices() then calls rowSlice() for the heading and the rows
 * alike, so their cells line up. Each row's slice also carries a shared heading slice for the
 * pages the table continues on.
 */
#include "output/pdf/PdfTable.h"

#include <algorithm>
#include <utility>

namespace mw {

PdfTable::PdfTable(QStringList headers, std::vector<QStringList> rows, PdfTableStyle style,
                   std::vector<PdfTableColumn> columns)
    : headers_(std::move(headers)),
      rows_(std::move(rows)),
      style_(std::move(style)),
      columns_(std::move(columns)) {
    // The widest of the column list, the headings and the rows sets the count, and missing columns
    // get the default weight and alignment. No cell is dropped for lack of a column.
    std::size_t count = std::max<std::size_t>(columns_.size(), headers_.size());
    for (const QStringList& row : rows_)
        count = std::max<std::size_t>(count, row.size());
    columns_.resize(count);
}

PdfSlice PdfTable::rowSlice(const PdfCanvas& canvas, qreal width, const QStringList& cells, bool header,
                            bool last) const {
    qreal totalWeight = 0;
    for (const PdfTableColumn& column : columns_)
        totalWeight += qMax<qreal>(column.weight, 0);
    const qreal pad = style_.padding;
    std::vector<qreal> lefts;
    std::vector<PdfText> texts;
    qreal left = 0;
    qreal textHeight = 0;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        // Weights 2, 1 and 1 over a width of 400 give 200, 100 and 100. When no weight is
        // positive, the columns share the width equally.
        const qreal share = totalWeight > 0 ? qMax<qreal>(columns_[i].weight, 0) / totalWeight
                                            : 1.0 / static_cast<qreal>(columns_.size());
        const qreal cellWidth = width * share;
        // A row shorter than the table is filled up with empty cells.
        const QString text =
            i < static_cast<std::size_t>(cells.size()) ? cells[static_cast<int>(i)] : QString();
        // The floor of 1 keeps the layout width positive when the padding uses up a narrow column.
        texts.push_back(canvas.layoutText(text, header ? style_.header : style_.cell,
                                          qMax<qreal>(cellWidth - 2 * pad, 1),
                                          header ? columns_[i].headerAlign : columns_[i].align));
        lefts.push_back(left);
        textHeight = qMax(textHeight, texts.back().height());
        left += cellWidth;
    }
    PdfSlice slice;
    slice.height = textHeight + 2 * pad;
    const PdfTableStyle style = style_;
    const qreal height = slice.height;
    slice.paint = [style, texts, lefts, header, last, height](const PdfCanvas& c, qreal x, qreal y, qreal w) {
        if (header)
            c.fill(QRectF(x, y, w, height), style.headerBackground);
        for (std::size_t i = 0; i < texts.size(); ++i)
            c.drawText(texts[i], x + lefts[i] + style.padding, y + style.padding);
        // Lines are raised by half their thickness so they stay inside the slice: at height 20 a
        // closing line of 0.5 is centred at 19.75.
        if (last)
            c.horizontalLine(x, y + height - style.closingWidth / 2, w, style.closingWidth,
                             style.closingColor);
        else if (!header)
            c.horizontalLine(x, y + height - style.ruleWidth / 2, w, style.ruleWidth, style.ruleColor);
    };
    return slice;
}

std::vector<PdfSlice> PdfTable::slices(const PdfCanvas& canvas, qreal width) const {
    std::vector<PdfSlice> out;
    // Without rows the heading is also the end of the table and draws the closing line itself.
    PdfSlice head = rowSlice(canvas, width, headers_, true, rows_.empty());
    // Keeps the heading from standing alone at the bottom of a page with its first row on the
    // next.
    head.keepWithNext = !rows_.empty();
    out.push_back(head);
    // Laid out once and shared by pointer, so a long table does not hold a copy of the heading for
    // each row.
    const auto shared = std::make_shared<const PdfSlice>(rowSlice(canvas, width, headers_, true, false));
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        PdfSlice row = rowSlice(canvas, width, rows_[i], false, i + 1 == rows_.size());
        row.header = shared;
        out.push_back(std::move(row));
    }
    return out;
}

}  // namespace mw

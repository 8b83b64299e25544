/*
 * Splits the width among the items, stacks each item's blocks into one part, and joins the parts
 * into a single slice that paints them side by side. The slice is as tall as its tallest part.
 */
#include "output/pdf/PdfRow.h"

#include <utility>

namespace mw {

PdfRow::PdfRow(std::vector<PdfRowItem> items, qreal spacing) : items_(std::move(items)), spacing_(spacing) {}

std::vector<PdfSlice> PdfRow::slices(const PdfCanvas& canvas, qreal width) const {
    qreal fixed = 0;
    qreal flex = 0;
    for (const PdfRowItem& item : items_) {
        if (item.fixedWidth > 0)
            fixed += item.fixedWidth;
        else
            flex += qMax<qreal>(item.flex, 0);
    }
    if (!items_.empty())
        fixed += spacing_ * static_cast<qreal>(items_.size() - 1);
    // With width 300, spacing 10, one item fixed at 80 and two with flex 1 and 3, fixed is 100 and
    // the rest of 200 splits into 50 and 150. Fixed items wider than the row leave the flexible
    // ones 0.
    const qreal rest = qMax<qreal>(width - fixed, 0);
    std::vector<PdfSlice> parts;
    std::vector<qreal> lefts;
    std::vector<qreal> widths;
    qreal left = 0;
    PdfSlice slice;
    for (const PdfRowItem& item : items_) {
        const qreal w =
            item.fixedWidth > 0 ? item.fixedWidth : (flex > 0 ? rest * qMax<qreal>(item.flex, 0) / flex : 0);
        parts.push_back(stackSlice(item.blocks, canvas, w));
        lefts.push_back(left);
        widths.push_back(w);
        slice.height = qMax(slice.height, parts.back().height);
        left += w + spacing_;
    }
    slice.paint = [parts, lefts, widths](const PdfCanvas& c, qreal x, qreal y, qreal) {
        // A part may have no paint function, and calling an empty std::function would throw.
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (parts[i].paint)
                parts[i].paint(c, x + lefts[i], y, widths[i]);
    };
    return {slice};
}

}  // namespace mw

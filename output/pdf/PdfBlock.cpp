/*
 * Joins slices into one whose height is the sum of its parts and whose painter draws them
 * downwards. The joined slice carries no gap, keepWithNext or header marks, so those of its parts
 * no longer affect paging.
 */
#include "output/pdf/PdfBlock.h"

namespace mw {

namespace {

PdfSlice joined(std::vector<PdfSlice> parts) {
    PdfSlice slice;
    for (const PdfSlice& part : parts)
        slice.height += part.height;
    // The parts are moved only after their heights were summed.
    slice.paint = [parts = std::move(parts)](const PdfCanvas& canvas, qreal x, qreal y, qreal width) {
        for (const PdfSlice& part : parts) {
            if (part.paint)
                part.paint(canvas, x, y, width);
            // Parts without a painter still take up their height, which is how spacing survives.
            y += part.height;
        }
    };
    return slice;
}

}  // namespace

PdfSlice PdfBlock::whole(const PdfCanvas& canvas, qreal width) const {
    return joined(slices(canvas, width));
}

PdfSlice stackSlice(const PdfBlocks& blocks, const PdfCanvas& canvas, qreal width) {
    std::vector<PdfSlice> parts;
    for (const PdfBlockPtr& block : blocks)
        if (block)
            parts.push_back(block->whole(canvas, width));
    return joined(std::move(parts));
}

}  // namespace mw

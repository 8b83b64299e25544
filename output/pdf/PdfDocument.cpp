/*
 * Renders in two passes over one canvas. The first lays out all blocks and spreads their slices
 * over pages, which gives the page count; the second draws each page with the header above and a
 * footer that can show that count. A roll document uses the same flow, but its pages are cut to
 * the length of their content.
 */
#include "output/pdf/PdfDocument.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <stdexcept>
#include <utility>

namespace mw {

namespace {

constexpr qreal slack = 0.01;  // rounding room when a slice just fits

// Points into the flow or at a slice's shared header, so the flow must stay unchanged until
// drawing is done.
struct Placed {
    const PdfSlice* slice;
    qreal y;
};

struct Page {
    std::vector<Placed> slices;
    qreal used = 0;
};

QSizeF a4Points() {
    return QPageSize(QPageSize::A4).size(QPageSize::Point);
}

}  // namespace

PdfPageSetup PdfPageSetup::a4(qreal margin) {
    return {a4Points(), margin, false};
}

PdfPageSetup PdfPageSetup::a4Landscape(qreal margin) {
    return {a4Points().transposed(), margin, false};
}

PdfPageSetup PdfPageSetup::strip(qreal width, qreal margin) {
    // The height is only the upper limit; render shortens each page to what it holds.
    return {QSizeF(width, PdfDocument::maxPageHeight), margin, true};
}

PdfDocument::PdfDocument(PdfPageSetup setup, PdfFontSet fonts, bool rightToLeft)
    : setup_(setup), fonts_(std::move(fonts)), rightToLeft_(rightToLeft) {}

QByteArray PdfDocument::render() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        throw std::runtime_error("Could not build the PDF document.");
    QPdfWriter writer(&buffer);
    writer.setResolution(72);  // one unit of the painter is one point
    writer.setCreator(QStringLiteral("Mirrowen"));
    writer.setTitle(title_);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);

    const qreal margin = setup_.margin;
    const qreal width = contentWidth();
    // The canvas has the writer as its device but no painter yet, so this pass only measures.
    PdfCanvas canvas(&writer, fonts_, rightToLeft_, setup_.size.width());

    // Pass one: lay out, then break into pages.
    const PdfSlice header = stackSlice(header_, canvas, width);
    // The footer is measured as page 1 of 1 and that height is reserved on every page, so a footer
    // must not grow taller with larger page numbers.
    const qreal footerHeight = footer_ ? stackSlice(footer_(1, 1), canvas, width).height : 0;
    std::vector<PdfSlice> flow;
    for (const PdfBlockPtr& block : body_) {
        if (!block)
            continue;
        for (PdfSlice& slice : block->slices(canvas, width))
            flow.push_back(std::move(slice));
    }
    const qreal pageHeight = setup_.roll ? maxPageHeight : setup_.size.height();
    const qreal available = pageHeight - 2 * margin - header.height - footerHeight;

    std::vector<Page> pages(1);
    for (std::size_t i = 0; i < flow.size(); ++i) {
        const PdfSlice& slice = flow[i];
        Page* page = &pages.back();
        const bool opening = page->slices.empty();
        // Spacing is dropped at the top of a page, the first one included.
        if (slice.gap && opening)
            continue;
        qreal need = slice.height;
        // The slice moves if it and its follower do not both fit. With 760 available and 700 used,
        // a header row of 50 before a row of 20 needs 770 and opens a new page, though it would
        // fit alone.
        if (slice.keepWithNext && i + 1 < flow.size())
            need += flow[i + 1].height;
        // On an empty page a slice is placed whatever its height, so an oversized one cannot open
        // pages forever.
        if (!opening && page->used + need > available + slack) {
            pages.emplace_back();
            // Adding a page can move the vector's elements, so the pointer is taken again.
            page = &pages.back();
            if (slice.gap)
                continue;
        }
        // The header is repeated only on pages after the first, where this slice is the first
        // thing placed.
        if (page->slices.empty() && slice.header && page != &pages.front()) {
            page->slices.push_back({slice.header.get(), page->used});
            page->used += slice.header->height;
        }
        page->slices.push_back({&slice, page->used});
        page->used += slice.height;
    }
    pageCount_ = static_cast<int>(pages.size());

    // Pass two: draw, now that the page count is known.
    auto sizeOf = [&](const Page& page) {
        if (!setup_.roll)
            return setup_.size;
        // The page shrinks to its content: margins of 10, a header of 40, 200 used and a footer of
        // 20 give 280.
        return QSizeF(setup_.size.width(),
                      qMin(maxPageHeight, 2 * margin + header.height + page.used + footerHeight));
    };
    // The first page's size must be set before the painter begins, as that starts the page; later
    // sizes are set before newPage for the same reason.
    writer.setPageSize(QPageSize(sizeOf(pages.front()), QPageSize::Point, QString(), QPageSize::ExactMatch));
    QPainter painter;
    if (!painter.begin(&writer))
        throw std::runtime_error("Could not build the PDF document.");
    canvas.setPainter(&painter);
    for (std::size_t n = 0; n < pages.size(); ++n) {
        const QSizeF size = sizeOf(pages[n]);
        if (n > 0) {
            writer.setPageSize(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch));
            if (!writer.newPage())
                throw std::runtime_error("Could not build the PDF document.");
        }
        if (header.paint)
            header.paint(canvas, margin, margin, width);
        const qreal top = margin + header.height;
        for (const Placed& placed : pages[n].slices)
            if (placed.slice->paint)
                placed.slice->paint(canvas, margin, top + placed.y, width);
        if (footer_) {
            // The footer is built anew with the real page number and count, and stands on the
            // bottom margin by its own height.
            const PdfSlice footer = stackSlice(footer_(static_cast<int>(n) + 1, pageCount_), canvas, width);
            if (footer.paint)
                footer.paint(canvas, margin, size.height() - margin - footer.height, width);
        }
    }
    // Ending the painter completes the PDF in the buffer, so the bytes are returned only after it
    // has succeeded.
    if (!painter.end())
        throw std::runtime_error("Could not build the PDF document.");
    return bytes;
}

}  // namespace mw

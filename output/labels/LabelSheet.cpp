/*
 * Repeats each item by its copies and cuts the run into full pages, each a LabelSheetPage block
 * that PdfDocument places on a sheet of its own. With 2 columns and 6 rows, 30 labels make pages
 * of 12, 12 and 6.
 */
#include "output/labels/LabelSheet.h"

#include "i18n/Translation.h"
#include "output/fonts/PdfFonts.h"
#include "output/labels/LabelSheetPage.h"
#include "output/pdf/PdfDocument.h"

#include <memory>
#include <stdexcept>

namespace mw {

namespace {

constexpr qreal kSheetMargin = 18;

}  // namespace

QByteArray buildLabelSheetPdf(const std::vector<LabelItem>& items, int columns,
                              const std::vector<PdfFont>& scriptFonts, int rows) {
    if (columns < 1 || rows < 1)
        throw std::invalid_argument("A label sheet needs at least one column and one row.");
    const PdfPageSetup setup = PdfPageSetup::a4(kSheetMargin);
    PdfDocument document(setup, loadSegoeFonts(scriptFonts), false);
    document.setTitle(mw::tr("Labels"));
    // Exactly the height the document has left between its margins without header or footer, so
    // one grid fills a page and the next must open another.
    const qreal gridHeight = setup.size.height() - 2 * kSheetMargin;
    const std::size_t perPage = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);

    std::vector<LabelItem> page;
    auto flush = [&] {
        document.add(std::make_shared<LabelSheetPage>(std::move(page), columns, rows, gridHeight));
        // The vector was moved from, so it is cleared to a known empty state before reuse.
        page.clear();
    };
    for (const LabelItem& item : items) {
        // An item with zero or negative copies adds nothing.
        for (int copy = 0; copy < item.copies; ++copy) {
            page.push_back(item);
            if (page.size() == perPage)
                flush();
        }
    }
    if (!page.empty())
        flush();
    return document.render();
}

int labelRowsPerPage(int columns) {
    switch (columns) {
        case 2:
            return 6;
        case 4:
            return 10;
        default:
            return 8;
    }
}

}  // namespace mw

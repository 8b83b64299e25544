#include "output/exports/TablePdf.h"

#include "i18n/MoneyFormat.h"
#include "output/fonts/PdfFonts.h"
#include "output/pdf/PdfDocument.h"
#include "output/pdf/PdfGap.h"
#include "output/pdf/PdfParagraph.h"
#include "output/pdf/PdfTable.h"

#include <cmath>
#include <memory>

namespace mw {

std::vector<QStringList> reportPdfCells(const ExportRows& rows) {
    std::vector<QStringList> cells;
    cells.reserve(rows.size());
    for (const ExportRow& row : rows) {
        QStringList texts;
        for (const Json& cell : row)
            // A page is read, not loaded back: its figures in the shop's writing; the files keep
            // the numbers themselves.
            texts << (cell.is_number() && std::isfinite(cell.get<double>())
                          ? formatDecimal(cell.get<double>(), 6)
                          : exportCellText(cell));
        cells.push_back(std::move(texts));
    }
    return cells;
}

QByteArray buildTablePdf(const std::vector<PdfFont>& scriptFonts, const QStringList& headers,
                         const ExportRows& rows, bool rightToLeft, const QString& title) {
    PdfDocument doc(PdfPageSetup::a4Landscape(28), standardPdfFontSet(scriptFonts), rightToLeft);
    doc.setTitle(title);
    doc.setPageHeader(
        {std::make_shared<PdfParagraph>(title, PdfTextStyle{18, true}), std::make_shared<PdfGap>(8)});
    PdfTableStyle style;
    style.header = PdfTextStyle{10, true};
    style.cell = PdfTextStyle{9, false};
    std::vector<PdfTableColumn> columns(static_cast<std::size_t>(headers.size()),
                                        PdfTableColumn{1, PdfAlign::Leading, PdfAlign::Center});
    doc.add(std::make_shared<PdfTable>(headers, reportPdfCells(rows), style, columns));
    doc.setPageFooter([](int page, int count) {
        return PdfBlocks{std::make_shared<PdfParagraph>(QStringLiteral("%1 / %2").arg(page).arg(count),
                                                        PdfTextStyle{9, false, QColor(0x61, 0x61, 0x61)},
                                                        PdfAlign::Right)};
    });
    return doc.render();
}

}  // namespace mw

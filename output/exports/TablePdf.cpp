/*
 * Lays a report table out as a PDF. reportPdfCells() first turns each JSON cell into display text
 * by way of pdfCell(), and buildTablePdf() then gives the document its title, repeated page
 * header, table and footer before render() produces the bytes.
 */
#include "output/exports/TablePdf.h"

#include "i18n/MoneyFormat.h"
#include "output/fonts/PdfFonts.h"
#include "output/pdf/PdfDocument.h"
#include "output/pdf/PdfGap.h"
#include "output/pdf/PdfParagraph.h"
#include "output/pdf/PdfTable.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace mw {

namespace {

// Only numbers take the money or figure forms; a null or a text in a money column still goes
// through own().
QString pdfCell(const Json& cell, bool money, const DocumentTexts& t) {
    if (cell.is_number() && money)
        return t.amount(cell.get<double>());
    // A page is read, not loaded back: its figures in the shop's writing; the files keep the
    // numbers themselves.
    if (cell.is_number() && std::isfinite(cell.get<double>()))
        return t.figure(formatDecimal(cell.get<double>(), 6));
    // Only NaN and the infinities get this far, and they take their words from exportCellText().
    if (cell.is_number())
        return t.figure(exportCellText(cell));
    return t.own(exportCellText(cell));
}

}  // namespace

std::vector<QStringList> reportPdfCells(const ExportRows& rows, const TablePdfLook& look) {
    std::vector<QStringList> cells;
    cells.reserve(rows.size());
    for (const ExportRow& row : rows) {
        QStringList texts;
        for (std::size_t i = 0; i < row.size(); ++i) {
            // Columns are matched by position from 0: with moneyColumns {2}, the third cell of
            // each row is money. A position beyond the row's end has no effect.
            const bool money = std::find(look.moneyColumns.begin(), look.moneyColumns.end(),
                                         static_cast<int>(i)) != look.moneyColumns.end();
            texts << pdfCell(row[i], money, look.texts);
        }
        cells.push_back(std::move(texts));
    }
    return cells;
}

QByteArray buildTablePdf(const std::vector<PdfFont>& scriptFonts, const QStringList& headers,
                         const ExportRows& rows, const TablePdfLook& look, const QString& title) {
    PdfDocument doc(PdfPageSetup::a4Landscape(28), standardPdfFontSet(scriptFonts), look.texts.rightToLeft);
    doc.setTitle(title);
    doc.setPageHeader(
        {std::make_shared<PdfParagraph>(title, PdfTextStyle{18, true}), std::make_shared<PdfGap>(8)});
    PdfTableStyle style;
    style.header = PdfTextStyle{10, true};
    style.cell = PdfTextStyle{9, false};
    // The list is sized from the headers, not from the rows, and each column gets the same
    // settings.
    std::vector<PdfTableColumn> columns(static_cast<std::size_t>(headers.size()),
                                        PdfTableColumn{1, PdfAlign::Leading, PdfAlign::Center});
    doc.add(std::make_shared<PdfTable>(headers, reportPdfCells(rows, look), style, columns));
    // The footer is a function because the page number and the page count are handed to it by the
    // document. It holds its own copy of the texts, so it does not depend on how long look lives.
    doc.setPageFooter([texts = look.texts](int page, int count) {
        return PdfBlocks{std::make_shared<PdfParagraph>(pageNumberText(page, count, texts),
                                                        PdfTextStyle{9, false, QColor(0x61, 0x61, 0x61)},
                                                        PdfAlign::Right)};
    });
    return doc.render();
}

}  // namespace mw

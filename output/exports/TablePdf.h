#pragma once
// A report table as a PDF: landscape A4 pages with the title and the header row on each,
// and "n / N" at the foot.
#include "output/exports/ExportCells.h"
#include "output/fonts/PdfFont.h"
#include "output/pdf/DocumentDirection.h"

#include <QByteArray>

namespace mw {

// How the PDF shows its cells: the page's direction and the shop's money format (both taken on
// the window's thread), and the columns that hold money.
struct TablePdfLook {
    DocumentTexts texts;
    MoneyColumns moneyColumns;
};

// The cells as the PDF shows them: null as "", a number of a money column in the money format,
// another number as the shop writes numbers, whole ones without decimals ("3", "161,5");
// anything else by its text form. On a right-to-left page each number is one
// left-to-right run ("-1,250.50", never "1,250.50-") and each text runs in its own direction.
std::vector<QStringList> reportPdfCells(const ExportRows& rows, const TablePdfLook& look = {});
// Throws std::runtime_error when the document cannot be made.
QByteArray buildTablePdf(const std::vector<PdfFont>& scriptFonts, const QStringList& headers,
                         const ExportRows& rows, const TablePdfLook& look, const QString& title);

}  // namespace mw

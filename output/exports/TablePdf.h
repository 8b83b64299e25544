#pragma once
// A report table as a PDF: landscape A4 pages with the title and the header row on each,
// and "n / N" at the foot.
#include "output/exports/ExportCells.h"
#include "output/fonts/PdfFont.h"

#include <QByteArray>

namespace mw {

// The cells as the PDF shows them: null as "", a fractional number without decimals when it
// has no fraction ("3"), else in its shortest form; anything else by its text form.
std::vector<QStringList> reportPdfCells(const ExportRows& rows);
// Throws std::runtime_error when the document cannot be made.
QByteArray buildTablePdf(const std::vector<PdfFont>& scriptFonts, const QStringList& headers,
                         const ExportRows& rows, bool rightToLeft, const QString& title);

}  // namespace mw

/*
 * Picks the writer that matches a format name and returns its bytes. The shorter overload only
 * fills in a PDF look and passes everything on to the longer one.
 */
#include "output/exports/TableDocument.h"

#include "output/exports/CsvExport.h"
#include "output/exports/XlsxWriter.h"
#include "output/fonts/PdfFonts.h"
#include "output/pdf/DocumentDirection.h"

#include <stdexcept>

namespace mw {

QByteArray tableDocument(const QString& format, const QStringList& headers, const ExportRows& rows,
                         const QString& title) {
    return tableDocument(format, headers, rows, title,
                         TablePdfLook{DocumentTexts{documentsRightToLeft()}, {}});
}

QByteArray tableDocument(const QString& format, const QStringList& headers, const ExportRows& rows,
                         const QString& title, const TablePdfLook& look) {
    // Names are compared exactly, so "CSV" ends in the exception below.
    if (format == QStringLiteral("csv"))
        return csvBytes(headers, rows);
    if (format == QStringLiteral("xlsx"))
        return XlsxWriter::write(headers, rows, title);
    if (format == QStringLiteral("pdf"))
        return buildTablePdf(loadPdfScriptFonts(), headers, rows, look, title);
    throw std::invalid_argument("no export format " + format.toStdString());
}

}  // namespace mw

#pragma once
// A screen's table written in one of the export formats, as the screens' export and the documents
// tool both write it.
#include "output/exports/ExportCells.h"
#include "output/exports/TablePdf.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mw {

// format: "csv", "xlsx" or "pdf" (another throws std::invalid_argument). headers: the column
// headings; title names the sheet and heads the PDF, which runs as the interface language reads.
// Throws std::runtime_error when the document cannot be made.
QByteArray tableDocument(const QString& format, const QStringList& headers, const ExportRows& rows,
                         const QString& title);
// The same with the PDF's look given (its direction, money format and money columns), for work
// off the window's thread (the interface language and the money format are the window's to read).
QByteArray tableDocument(const QString& format, const QStringList& headers, const ExportRows& rows,
                         const QString& title, const TablePdfLook& look);

}  // namespace mw
